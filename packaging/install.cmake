# What `cmake --install` puts under its prefix (POSIX home):
#   bin/colmatron             the command: fills the folder given, or the current one
#   lib/colmatron/colmatron   the program itself, which the command starts
#   bin/colmatron-verify      the checker
#   share/man/man1/colmatron.1, colmatron-verify.1
# With --strip the two programs go in without their debug information.
install(TARGETS colmatron RUNTIME DESTINATION lib/colmatron)
install(PROGRAMS ${CMAKE_SOURCE_DIR}/packaging/colmatron.sh DESTINATION bin RENAME colmatron)
install(TARGETS colmatron_verify RUNTIME DESTINATION bin)

set(VERSION ${PROJECT_VERSION})
foreach(page colmatron colmatron-verify)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/man/${page}.1.in ${CMAKE_BINARY_DIR}/man/${page}.1 @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.1 DESTINATION share/man/man1)
endforeach()
