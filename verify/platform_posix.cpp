#include "verify/platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

struct DiskRead {
    int fd;
    long long size;
    long long offset;  // of the next block
    unsigned char* buffer;
};

namespace {

std::string Reason(int error)
{
    switch (error) {
    case ENOENT: return "no existe";
    case EACCES:
    case EPERM: return "no hay permiso para leerlo";
    case EISDIR: return "es una carpeta";
    case EIO: return "el disco da un error de lectura";
    default: return std::strerror(error);
    }
}

}  // namespace

DiskRead* OpenDiskRead(const std::string& path, std::string& error)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = Reason(errno);
        return nullptr;
    }
    struct stat info;
    const bool known = fstat(fd, &info) == 0;
    if (!known || !S_ISREG(info.st_mode)) {
        error = !known ? Reason(errno) : S_ISDIR(info.st_mode) ? "es una carpeta" : "no es un fichero";
        close(fd);
        return nullptr;
    }
    // Dirty pages must reach the disk before the clean ones can be dropped.
    // Both are requests: a failure leaves the cache as it was, and the
    // check still reads every byte.
    fdatasync(fd);
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    void* buffer = nullptr;
    if (posix_memalign(&buffer, 4096, READ_BLOCK) != 0) {
        error = "no hay memoria";
        close(fd);
        return nullptr;
    }
    return new DiskRead{fd, static_cast<long long>(info.st_size), 0, static_cast<unsigned char*>(buffer)};
}

long long DiskReadSize(const DiskRead* file) { return file->size; }

bool ReadNextBlock(DiskRead* file, const unsigned char** data, std::size_t* size, std::string& error)
{
    std::size_t got = 0;
    while (got < READ_BLOCK) {
        const ssize_t n = read(file->fd, file->buffer + got, READ_BLOCK - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = Reason(errno);
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    file->offset += static_cast<long long>(got);
    // While this block is looked at, the disk already reads the next one.
    if (got == READ_BLOCK) posix_fadvise(file->fd, file->offset, READ_BLOCK, POSIX_FADV_WILLNEED);
    *data = file->buffer;
    *size = got;
    return true;
}

void CloseDiskRead(DiskRead* file)
{
    if (file == nullptr) return;
    close(file->fd);
    std::free(file->buffer);
    delete file;
}

const char* ProgramName() { return "colmatron-verify"; }

std::vector<std::string> CommandLineArguments(int argc, char** argv) { return {argv + 1, argv + argc}; }

bool SetUpConsole() { return isatty(STDERR_FILENO) == 1; }
