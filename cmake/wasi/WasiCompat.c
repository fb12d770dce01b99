// The few POSIX calls libc++'s <filesystem> refers to that this wasi-libc declares but does not
// define. WASI has no permission bits and no volume sizes, so those say ENOTSUP; realpath is
// lexical, since a WASI file system has no symbolic links the game would follow.
#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "wasi_compat.h"

int statvfs(const char* restrict path, struct statvfs* restrict buf) {
  (void)path;
  (void)buf;
  errno = ENOTSUP;
  return -1;
}

int fstatvfs(int fd, struct statvfs* buf) {
  (void)fd;
  (void)buf;
  errno = ENOTSUP;
  return -1;
}

int fchmod(int fd, mode_t mode) {
  (void)fd;
  (void)mode;
  errno = ENOTSUP;
  return -1;
}

int fchmodat(int fd, const char* path, mode_t mode, int flag) {
  (void)fd;
  (void)path;
  (void)mode;
  (void)flag;
  errno = ENOTSUP;
  return -1;
}

// Joins a relative path to the working directory and folds "." and ".." away.
char* realpath(const char* restrict path, char* restrict resolved) {
  if (!path || !*path) {
    errno = path ? ENOENT : EINVAL;
    return NULL;
  }
  char joined[PATH_MAX];
  if (path[0] == '/') {
    if (strlen(path) >= sizeof joined) goto too_long;
    strcpy(joined, path);
  } else {
    if (!getcwd(joined, sizeof joined)) return NULL;
    size_t n = strlen(joined);
    if (n + 1 + strlen(path) >= sizeof joined) goto too_long;
    joined[n] = '/';
    strcpy(joined + n + 1, path);
  }
  char* out = resolved ? resolved : malloc(PATH_MAX);
  if (!out) return NULL;
  size_t len = 0;
  for (const char* p = joined; *p;) {
    while (*p == '/')
      ++p;
    const char* end = p;
    while (*end && *end != '/')
      ++end;
    size_t part = (size_t)(end - p);
    if (part == 0 || (part == 1 && p[0] == '.')) {
    } else if (part == 2 && p[0] == '.' && p[1] == '.') {
      while (len > 0 && out[len - 1] != '/')
        --len;
      if (len > 0) --len;
    } else {
      out[len++] = '/';
      memcpy(out + len, p, part);
      len += part;
    }
    p = end;
  }
  if (len == 0) out[len++] = '/';
  out[len] = '\0';
  struct stat st;
  if (stat(out, &st) != 0) {
    if (!resolved) free(out);
    return NULL;
  }
  return out;
too_long:
  errno = ENAMETOOLONG;
  return NULL;
}
