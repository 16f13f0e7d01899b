#include "verify/file_check.h"

#include "verify/chunk_check.h"
#include "verify/platform.h"

bool FileIsIntact(const FileReport& report)
{
    return report.error.empty() && report.seedFound && report.intact == report.chunks && report.shortTailBytes == 0;
}

namespace {

// The report of a file whose chunks have been looked at.
FileReport JudgeChunks(const std::string& path, long long bytes, const std::vector<ChunkLook>& looks)
{
    FileReport report;
    report.file = path;
    report.bytes = bytes;
    report.chunks = static_cast<long long>(looks.size());
    report.shortTailBytes = bytes - report.chunks * CHUNK_BYTES;
    report.seedFound = FindRunSeed(looks, report.seed);
    const std::vector<ChunkClass> classes = ClassifyChunks(looks, report.seedFound, report.seed);
    for (long long k = 0; k < report.chunks; ++k) {
        switch (classes[k]) {
        case ChunkClass::Intact: ++report.intact; continue;
        case ChunkClass::Missing: ++report.missing; break;
        case ChunkClass::Repeat: ++report.repeats; [[fallthrough]];
        case ChunkClass::Damaged: ++report.damaged; break;
        }
        if (!report.badRanges.empty() && report.badRanges.back().second == k - 1) report.badRanges.back().second = k;
        else report.badRanges.emplace_back(k, k);
    }
    return report;
}

}  // namespace

FileReport CheckFile(const std::string& path, ProgressFunction progress)
{
    FileReport failed;
    failed.file = path;
    DiskRead* file = OpenDiskRead(path, failed.error);
    if (file == nullptr) return failed;
    const long long bytes = DiskReadSize(file);
    std::vector<ChunkLook> looks;
    looks.reserve(static_cast<std::size_t>(bytes / CHUNK_BYTES));
    long long read = 0;
    for (;;) {
        const unsigned char* data = nullptr;
        std::size_t size = 0;
        if (!ReadNextBlock(file, &data, &size, failed.error)) {
            failed.error += " (en el MiB " + std::to_string(read / CHUNK_BYTES) + ")";
            CloseDiskRead(file);
            return failed;
        }
        if (size == 0) break;
        LookAtChunks(data, size, looks);
        read += static_cast<long long>(size);
        if (progress != nullptr) progress(read, bytes);
    }
    CloseDiskRead(file);
    // A file that changed size while it was read is judged as read.
    return JudgeChunks(path, read, looks);
}
