#include "verify/platform.h"

#include "verify/chunk_check.h"
#include "verify/file_check.h"

#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <vector>

// Blocks are read through the system's cache, which reads ahead as dd's
// reads do. A chunk read again on its own after a failure bypasses the
// cache (O_DIRECT) where the file system allows: the cache reads and fails
// pages in groups that may reach into the next chunk, and the chunk would
// be unreadable for its neighbour's bad sectors.
struct DiskRead {
    int fd;
    int directFd;  // -1 when the file system has no O_DIRECT
    long long size;
    long long allocated;
    long long compressed;
    unsigned char* buffer;  // READ_BLOCK bytes
};

namespace {

std::string Reason(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return "no existe";
    case EACCES:
    case EPERM: return "no hay permiso para leerlo";
    case EISDIR: return "es una carpeta";
    case ENXIO: return "no es un fichero";  // a socket, or a device with nothing behind it
    case EIO: return "el disco da un error de lectura";
    default: return std::strerror(error);
    }
}

std::string NotAFile(mode_t mode)
{
    if (S_ISDIR(mode)) return "es una carpeta";
    if (S_ISFIFO(mode)) return "es una tuber\u00eda, no un fichero";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "es un dispositivo, no un fichero";
    if (S_ISSOCK(mode)) return "es un socket, no un fichero";
    return "no es un fichero";
}

// The bytes in the file's extents that the file system says it keeps
// encoded (compressed): FIEMAP, a few thousand extents a call; -1 where
// FIEMAP is not answered. btrfs keeps 128 KiB a compressed extent, so a
// 200 GiB file takes some 400 calls.
long long CompressedBytes(int fd)
{
    constexpr unsigned kExtents = 4096;
    std::vector<unsigned char> space(sizeof(fiemap) + kExtents * sizeof(fiemap_extent));
    auto* map = reinterpret_cast<fiemap*>(space.data());
    long long encoded = 0;
    unsigned long long from = 0;
    for (;;) {
        std::memset(map, 0, sizeof(fiemap));
        map->fm_start = from;
        map->fm_length = FIEMAP_MAX_OFFSET - from;
        map->fm_extent_count = kExtents;
        if (ioctl(fd, FS_IOC_FIEMAP, map) != 0) return -1;
        if (map->fm_mapped_extents == 0) return encoded;
        for (unsigned i = 0; i < map->fm_mapped_extents; ++i) {
            const fiemap_extent& e = map->fm_extents[i];
            if (e.fe_flags & FIEMAP_EXTENT_ENCODED) encoded += static_cast<long long>(e.fe_length);
            if (e.fe_flags & FIEMAP_EXTENT_LAST) return encoded;
            from = e.fe_logical + e.fe_length;
        }
    }
}

}  // namespace

DiskRead* OpenDiskRead(const std::string& path, std::string& error)
{
    // O_NONBLOCK: opening a pipe with no writer, or a device, must not wait.
    // It changes nothing for a regular file, the only kind read.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = Reason(errno);
        return nullptr;
    }
    struct stat info;
    const bool known = fstat(fd, &info) == 0;
    if (!known || !S_ISREG(info.st_mode)) {
        error = known ? NotAFile(info.st_mode) : Reason(errno);
        close(fd);
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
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
    const int directFd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_DIRECT);
    // st_blocks counts 512-byte units whatever the file system's block.
    return new DiskRead{fd,
                        directFd,
                        static_cast<long long>(info.st_size),
                        static_cast<long long>(info.st_blocks) * 512,
                        CompressedBytes(fd),
                        static_cast<unsigned char*>(buffer)};
}

long long DiskReadSize(const DiskRead* file) { return file->size; }

long long DiskReadAllocated(const DiskRead* file) { return file->allocated; }

long long DiskReadCompressed(const DiskRead* file) { return file->compressed; }

std::size_t ReadDiskAt(DiskRead* file, long long offset, std::size_t bytes, bool ahead, const unsigned char** data,
                       bool* failed)
{
    *failed = false;
    *data = file->buffer;
    if (bytes > READ_BLOCK) bytes = READ_BLOCK;
    constexpr long long kAlign = 4096;
    int fd = file->directFd >= 0 && bytes <= static_cast<std::size_t>(CHUNK_SIZE) && offset % kAlign == 0 &&
                     bytes % kAlign == 0
                 ? file->directFd
                 : file->fd;
    std::size_t got = 0;
    while (got < bytes) {
        const ssize_t n = pread(fd, file->buffer + got, bytes - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EINVAL && fd == file->directFd) {
            fd = file->fd;  // O_DIRECT refused after all
            continue;
        }
        if (n > 0 && fd == file->directFd && n % kAlign != 0) fd = file->fd;  // the rest unaligned
        if (n < 0) {
            *failed = true;
            break;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    // While this block is looked at, the disk already reads the next one.
    if (ahead && got == bytes) posix_fadvise(file->fd, offset + static_cast<long long>(bytes), READ_BLOCK, POSIX_FADV_WILLNEED);
    return got;
}

void CloseDiskRead(DiskRead* file)
{
    if (file == nullptr) return;
    close(file->fd);
    if (file->directFd >= 0) close(file->directFd);
    std::free(file->buffer);
    delete file;
}

const char* ProgramName() { return "colmatron-verify"; }

std::vector<std::string> CommandLineArguments(int argc, char** argv) { return {argv + 1, argv + argc}; }

void WriteText(std::FILE* stream, const std::string& text)
{
    std::fputs(text.c_str(), stream);
    std::fflush(stream);
}

bool SetUpConsole() { return isatty(STDERR_FILENO) == 1; }

// A terminal outlives the program on POSIX: nothing to ask for or wait on.
bool StartedOnItsOwn() { return false; }

bool AskForFile(std::string&) { return false; }

void WaitForKeyToClose() {}
