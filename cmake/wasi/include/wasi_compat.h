#pragma once
// Declarations wasi-libc keeps out of its headers (WASI has no chmod and no realpath), so that
// libc++'s <filesystem> compiles. Forced into every file of the runtime build with -include;
// WasiCompat.c defines them.
#include <sys/types.h>

#ifndef DT_SOCK
#define DT_SOCK 5  // __WASI_FILETYPE_SOCKET_DGRAM: DT_FIFO already stands for stream sockets
#endif

#ifdef __cplusplus
extern "C" {
#endif
int fchmod(int fd, mode_t mode);
int fchmodat(int fd, const char* path, mode_t mode, int flag);
char* realpath(const char* __restrict path, char* __restrict resolved);
#ifdef __cplusplus
}
#endif
