/* fault-disk: one disk image served through FUSE, with the faults of a bad
 * USB stick, for the tests that put a real file system on a disk that lies
 * or fails (under a loop device: losetup, mkfs.ext4, mount).
 *
 *   fault-disk --image=FILE --size=BYTES [FAULTS...] MOUNTPOINT [-o FUSE_OPTIONS]
 *
 * The mount point then holds two files:
 *   disk     the disk, BYTES long; its data lives in FILE (made sparse when
 *            missing). Every read and write reaches this program (direct_io:
 *            no page cache of FUSE's own hides a fault).
 *   control  write a line to change the faults while the disk is in use; read
 *            it for the state and the counters (one "name value" a line).
 *
 * Faults (on the command line as --NAME=VALUE, in control as "NAME VALUE").
 * Sizes are bytes, with an optional K, M or G (binary) suffix. A region is
 * START:LENGTH on the command line and START LENGTH in control.
 *   drop-past N      what lies past byte N is not kept: writes there vanish,
 *                    reads there give zeros (a stick that claims more than it
 *                    has and throws the rest away). 0: off.
 *   wrap N           byte offsets are taken modulo N (a fake-capacity stick
 *                    that overwrites its start). 0: off.
 *   fail REGION      reads and writes that touch the region fail with EIO.
 *   fail-reads REGION  only reads that touch the region fail (a region that
 *                    goes bad after the data was written).
 *   heal             forgets every failing region.
 *   pull-after N     after N more bytes written (counted from when it is set;
 *                    from the start on the command line), the disk is pulled
 *                    out: the write that crosses N and every read, write and
 *                    flush after it fail with EIO.
 *   pull             pulled out now.   plug   back in (pull-after is forgotten).
 *   speed MBPS       reads and writes together at most MBPS x 10^6 bytes a
 *                    second (a slow stick); 0: as fast as the image allows.
 *   clear            every fault off, speed unlimited.
 * A line that is not understood makes the write fail with EINVAL.
 *
 * Counters in control: size, written, read (bytes through the disk since the
 * start), pulled, errors (I/O refused with EIO), and each fault's setting.
 *
 * The program serves I/O from several threads; one lock guards the state and
 * is never held while sleeping, so control stays quick on a throttled disk.
 */
#define FUSE_USE_VERSION 31
#define _GNU_SOURCE

#include <errno.h>
#include <fcntl.h>
#include <fuse.h>
#include <inttypes.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#define MAX_REGIONS 16

struct region {
    uint64_t start, length;
    int readsOnly;
};

static struct {
    pthread_mutex_t lock;
    int image;
    uint64_t size;
    uint64_t dropPast, wrap;
    struct region regions[MAX_REGIONS];
    int regionCount;
    int pullArmed, pulled;
    uint64_t pullAt;       /* pulled once `written` would pass it */
    double speed;          /* bytes per second; 0: unlimited */
    double busyUntil;      /* when the throttled disk is free again */
    uint64_t written, read, errors;
} disk = {.lock = PTHREAD_MUTEX_INITIALIZER, .image = -1};

static const char* const diskPath = "/disk";
static const char* const controlPath = "/control";

static double Now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

/* "12", "64M", "4k": bytes. Returns 0 on a malformed number. */
static int ParseSize(const char* text, uint64_t* bytes)
{
    char* end;
    errno = 0;
    unsigned long long value = strtoull(text, &end, 10);
    if (errno || end == text) return 0;
    switch (*end) {
    case 'k': case 'K': value <<= 10; end++; break;
    case 'm': case 'M': value <<= 20; end++; break;
    case 'g': case 'G': value <<= 30; end++; break;
    }
    if (*end != '\0') return 0;
    *bytes = value;
    return 1;
}

/* One fault setting, NAME and VALUE as in control (VALUE may be empty).
 * Called with the lock held. Returns 0 when not understood. */
static int SetFault(const char* name, char* value)
{
    uint64_t a, b;
    if (strcmp(name, "drop-past") == 0) return ParseSize(value, &disk.dropPast);
    if (strcmp(name, "wrap") == 0) return ParseSize(value, &disk.wrap);
    if (strcmp(name, "fail") == 0 || strcmp(name, "fail-reads") == 0) {
        char* split = strpbrk(value, ": ");
        if (!split) return 0;
        *split = '\0';
        if (!ParseSize(value, &a) || !ParseSize(split + 1, &b) || b == 0) return 0;
        if (disk.regionCount == MAX_REGIONS) return 0;
        disk.regions[disk.regionCount++] = (struct region){a, b, name[4] == '-'};
        return 1;
    }
    if (strcmp(name, "heal") == 0) {
        disk.regionCount = 0;
        return 1;
    }
    if (strcmp(name, "pull-after") == 0) {
        if (!ParseSize(value, &a)) return 0;
        disk.pullArmed = 1;
        disk.pullAt = disk.written + a;
        return 1;
    }
    if (strcmp(name, "pull") == 0) {
        disk.pulled = 1;
        return 1;
    }
    if (strcmp(name, "plug") == 0) {
        disk.pulled = disk.pullArmed = 0;
        return 1;
    }
    if (strcmp(name, "speed") == 0) {
        char* end;
        double mbps = strtod(value, &end);
        if (end == value || *end != '\0' || mbps < 0) return 0;
        disk.speed = mbps * 1e6;
        return 1;
    }
    if (strcmp(name, "clear") == 0) {
        disk.dropPast = disk.wrap = 0;
        disk.regionCount = 0;
        disk.pulled = disk.pullArmed = 0;
        disk.speed = 0;
        return 1;
    }
    return 0;
}

static int Touches(const struct region* r, uint64_t offset, uint64_t length)
{
    return offset < r->start + r->length && r->start < offset + length;
}

/* Lock held. 0 when the request may go on, else -EIO (and counted). */
static int Refuse(uint64_t offset, uint64_t length, int writing)
{
    if (writing && !disk.pulled && disk.pullArmed && disk.written + length > disk.pullAt) disk.pulled = 1;
    int refused = disk.pulled;
    for (int i = 0; i < disk.regionCount && !refused; i++)
        if ((!writing || !disk.regions[i].readsOnly) && Touches(&disk.regions[i], offset, length)) refused = 1;
    if (!refused) return 0;
    disk.errors++;
    return -EIO;
}

/* Lock held. Reserves the throttled disk's time for LENGTH bytes and returns
 * when the transfer would end; the caller sleeps until then, unlocked. */
static double Reserve(uint64_t length)
{
    if (disk.speed <= 0) return 0;
    double now = Now();
    double start = disk.busyUntil > now ? disk.busyUntil : now;
    disk.busyUntil = start + (double)length / disk.speed;
    return disk.busyUntil;
}

static void SleepUntil(double when)
{
    double wait = when - Now();
    if (wait <= 0) return;
    struct timespec t = {(time_t)wait, (long)((wait - (double)(time_t)wait) * 1e9)};
    while (nanosleep(&t, &t) == -1 && errno == EINTR) {}
}

/* Moves LENGTH bytes between BUF and the image at the disk's OFFSET, through
 * the wrap and drop faults, in pieces that each stay on one side of them. */
static int Transfer(char* buf, uint64_t offset, uint64_t length, int writing, uint64_t wrap, uint64_t dropPast)
{
    while (length > 0) {
        uint64_t at = offset, piece = length;
        if (wrap) {
            at = offset % wrap;
            if (piece > wrap - at) piece = wrap - at;
        }
        if (dropPast && at < dropPast && piece > dropPast - at) piece = dropPast - at;
        if (dropPast && at >= dropPast) {
            if (!writing) memset(buf, 0, piece);
        } else {
            uint64_t done = 0;
            while (done < piece) {
                ssize_t n = writing ? pwrite(disk.image, buf + done, piece - done, (off_t)(at + done))
                                    : pread(disk.image, buf + done, piece - done, (off_t)(at + done));
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) return -errno;
                if (n == 0) {  /* past the image's end: a sparse disk reads zeros */
                    if (writing) return -EIO;
                    memset(buf + done, 0, piece - done);
                    break;
                }
                done += (uint64_t)n;
            }
        }
        buf += piece;
        offset += piece;
        length -= piece;
    }
    return 0;
}

static int DiskIo(char* buf, size_t size, off_t offset, int writing)
{
    if (offset < 0 || (uint64_t)offset >= disk.size) return writing ? -ENOSPC : 0;
    uint64_t length = size;
    if (length > disk.size - (uint64_t)offset) length = disk.size - (uint64_t)offset;

    pthread_mutex_lock(&disk.lock);
    int refused = Refuse((uint64_t)offset, length, writing);
    uint64_t wrap = disk.wrap, dropPast = disk.dropPast;
    double until = refused ? 0 : Reserve(length);
    if (!refused) {
        if (writing) disk.written += length;
        else disk.read += length;
    }
    pthread_mutex_unlock(&disk.lock);

    int result = refused ? refused : Transfer(buf, (uint64_t)offset, length, writing, wrap, dropPast);
    SleepUntil(until);
    return result < 0 ? result : (int)length;
}

static int ControlText(char* out, size_t room)
{
    pthread_mutex_lock(&disk.lock);
    int n = snprintf(out, room,
                     "size %" PRIu64 "\nwritten %" PRIu64 "\nread %" PRIu64 "\nerrors %" PRIu64
                     "\npulled %d\npull-after %" PRId64 "\nspeed %g\ndrop-past %" PRIu64 "\nwrap %" PRIu64 "\n",
                     disk.size, disk.written, disk.read, disk.errors, disk.pulled,
                     disk.pullArmed ? (int64_t)(disk.pullAt - disk.written) : (int64_t)-1, disk.speed / 1e6,
                     disk.dropPast, disk.wrap);
    for (int i = 0; i < disk.regionCount && n < (int)room; i++)
        n += snprintf(out + n, room - (size_t)n, "%s %" PRIu64 " %" PRIu64 "\n",
                      disk.regions[i].readsOnly ? "fail-reads" : "fail", disk.regions[i].start,
                      disk.regions[i].length);
    pthread_mutex_unlock(&disk.lock);
    return n < (int)room ? n : (int)room - 1;
}

static int FsGetattr(const char* path, struct stat* st, struct fuse_file_info* fi)
{
    (void)fi;
    memset(st, 0, sizeof *st);
    if (strcmp(path, "/") == 0) {
        st->st_mode = S_IFDIR | 0755;
        st->st_nlink = 2;
    } else if (strcmp(path, diskPath) == 0) {
        st->st_mode = S_IFREG | 0644;
        st->st_nlink = 1;
        st->st_size = (off_t)disk.size;
    } else if (strcmp(path, controlPath) == 0) {
        st->st_mode = S_IFREG | 0644;
        st->st_nlink = 1;
        st->st_size = 4096;  /* a size readers may read up to; the text ends sooner */
    } else {
        return -ENOENT;
    }
    return 0;
}

static int FsReaddir(const char* path, void* buf, fuse_fill_dir_t fill, off_t offset, struct fuse_file_info* fi,
                     enum fuse_readdir_flags flags)
{
    (void)offset, (void)fi, (void)flags;
    if (strcmp(path, "/") != 0) return -ENOENT;
    fill(buf, ".", NULL, 0, 0);
    fill(buf, "..", NULL, 0, 0);
    fill(buf, diskPath + 1, NULL, 0, 0);
    fill(buf, controlPath + 1, NULL, 0, 0);
    return 0;
}

static int FsOpen(const char* path, struct fuse_file_info* fi)
{
    if (strcmp(path, diskPath) != 0 && strcmp(path, controlPath) != 0) return -ENOENT;
    fi->direct_io = 1;
    return 0;
}

static int FsRead(const char* path, char* buf, size_t size, off_t offset, struct fuse_file_info* fi)
{
    (void)fi;
    if (strcmp(path, diskPath) == 0) return DiskIo(buf, size, offset, 0);
    char text[4096];
    int length = ControlText(text, sizeof text);
    if (offset >= length) return 0;
    if (size > (size_t)(length - offset)) size = (size_t)(length - offset);
    memcpy(buf, text + offset, size);
    return (int)size;
}

static int FsWrite(const char* path, const char* buf, size_t size, off_t offset, struct fuse_file_info* fi)
{
    (void)fi;
    if (strcmp(path, diskPath) == 0) return DiskIo((char*)buf, size, offset, 1);
    /* control: each line is one setting, whatever the offset. */
    char* text = strndup(buf, size);
    if (!text) return -ENOMEM;
    int ok = 1;
    pthread_mutex_lock(&disk.lock);
    for (char *save, *line = strtok_r(text, "\n", &save); line && ok; line = strtok_r(NULL, "\n", &save)) {
        while (*line == ' ') line++;
        if (*line == '\0') continue;
        char* value = strchr(line, ' ');
        if (value) *value++ = '\0';
        else value = line + strlen(line);
        while (*value == ' ') value++;
        ok = SetFault(line, value);
    }
    pthread_mutex_unlock(&disk.lock);
    free(text);
    return ok ? (int)size : -EINVAL;
}

static int FsTruncate(const char* path, off_t size, struct fuse_file_info* fi)
{
    (void)fi, (void)size;
    /* Opening control with O_TRUNC (shell redirection) truncates it: fine. */
    if (strcmp(path, controlPath) == 0) return 0;
    return strcmp(path, diskPath) == 0 ? -EPERM : -ENOENT;
}

static int FsFsync(const char* path, int datasync, struct fuse_file_info* fi)
{
    (void)datasync, (void)fi;
    if (strcmp(path, diskPath) != 0) return 0;
    pthread_mutex_lock(&disk.lock);
    int pulled = disk.pulled;
    if (pulled) disk.errors++;
    pthread_mutex_unlock(&disk.lock);
    if (pulled) return -EIO;
    return fdatasync(disk.image) == 0 ? 0 : -errno;
}

static void* FsInit(struct fuse_conn_info* conn, struct fuse_config* cfg)
{
    (void)conn;
    cfg->direct_io = 1;
    cfg->kernel_cache = 0;
    cfg->attr_timeout = 0;
    cfg->entry_timeout = 0;
    return NULL;
}

static const struct fuse_operations operations = {
    .getattr = FsGetattr,
    .readdir = FsReaddir,
    .open = FsOpen,
    .read = FsRead,
    .write = FsWrite,
    .truncate = FsTruncate,
    .fsync = FsFsync,
    .init = FsInit,
};

static void Usage(void)
{
    fprintf(stderr,
            "usage: fault-disk --image=FILE --size=BYTES [--drop-past=N] [--wrap=N] [--fail=START:LENGTH]\n"
            "                  [--fail-reads=START:LENGTH] [--pull-after=N] [--speed=MBPS] MOUNTPOINT [FUSE OPTIONS]\n");
}

int main(int argc, char** argv)
{
    const char* image = NULL;
    char* fuseArgs[argc + 4];
    int fuseCount = 0;
    fuseArgs[fuseCount++] = argv[0];
    for (int i = 1; i < argc; i++) {
        char* arg = argv[i];
        if (strncmp(arg, "--", 2) != 0 || strchr(arg, '=') == NULL) {
            fuseArgs[fuseCount++] = arg;
            continue;
        }
        char* value = strchr(arg, '=');
        *value++ = '\0';
        const char* name = arg + 2;
        if (strcmp(name, "image") == 0) {
            image = value;
        } else if (strcmp(name, "size") == 0) {
            if (!ParseSize(value, &disk.size) || disk.size == 0) {
                fprintf(stderr, "fault-disk: --size=%s is not a size\n", value);
                return 2;
            }
        } else if (!SetFault(name, value)) {
            fprintf(stderr, "fault-disk: --%s=%s is not understood\n", name, value);
            Usage();
            return 2;
        }
    }
    if (!image || disk.size == 0) {
        Usage();
        return 2;
    }
    disk.image = open(image, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (disk.image < 0) {
        fprintf(stderr, "fault-disk: cannot open %s: %s\n", image, strerror(errno));
        return 1;
    }
    struct stat st;
    if (fstat(disk.image, &st) == 0 && (uint64_t)st.st_size < disk.size &&
        ftruncate(disk.image, (off_t)disk.size) != 0) {
        fprintf(stderr, "fault-disk: cannot size %s: %s\n", image, strerror(errno));
        return 1;
    }
    fuseArgs[fuseCount] = NULL;
    return fuse_main(fuseCount, fuseArgs, &operations, NULL);
}
