#pragma once
// wasi-libc has no statvfs: WASI cannot ask how big a volume is. This declaration lets libc++'s
// std::filesystem::space compile; WasiCompat.c answers that it is not supported.
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned long long fsblkcnt_t;
typedef unsigned long long fsfilcnt_t;

struct statvfs {
  unsigned long f_bsize, f_frsize;
  fsblkcnt_t f_blocks, f_bfree, f_bavail;
  fsfilcnt_t f_files, f_ffree, f_favail;
  unsigned long f_fsid, f_flag, f_namemax;
};

int statvfs(const char* __restrict path, struct statvfs* __restrict buf);
int fstatvfs(int fd, struct statvfs* buf);

#ifdef __cplusplus
}
#endif
