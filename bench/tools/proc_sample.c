// Reads CPU time, context switches and resident memory from /proc.
#define _GNU_SOURCE
#include "proc_sample.h"

#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

// Fills a ProcSample by parsing text files: the process's status and stat, then status and
// schedstat for its threads. SampleProcess takes the process-wide figures first and stops with -1
// if peak memory or CPU time can't be read; the walk over the task directory then builds the sums.
// A helper that cannot open its file returns -1 or, for run time, 0, so a thread that ends during
// the walk does not fail the sample.
static long StatusField(const char* path, const char* key) {
  FILE* file = fopen(path, "r");
  if (file == NULL) {
    return -1;
  }
  char line[256];
  long value = -1;
  const size_t length = strlen(key);
  while (fgets(line, sizeof(line), file) != NULL) {
    // The colon makes the key match whole. After an equal strncmp, line[length] is at worst the
    // terminator.
    if (strncmp(line, key, length) == 0 && line[length] == ':') {
      value = strtol(line + length + 1, NULL, 10);
      break;
    }
  }
  fclose(file);
  return value;
}

// utime and stime are fields 14 and 15; the command name before them may
// hold spaces, so counting starts after its closing parenthesis.
static double CpuMilliseconds(pid_t pid) {
  char path[64];
  snprintf(path, sizeof(path), "/proc/%d/stat", (int)pid);
  FILE* file = fopen(path, "r");
  if (file == NULL) {
    return -1;
  }
  char buffer[1024];
  const size_t got = fread(buffer, 1, sizeof(buffer) - 1, file);
  fclose(file);
  buffer[got] = '\0';
  // The name may itself hold a ')', so the last one is taken.
  const char* p = strrchr(buffer, ')');
  if (p == NULL) {
    return -1;
  }
  unsigned long utime = 0;
  unsigned long stime = 0;
  // p + 2 steps over the parenthesis and a space to field 3; one character and ten numbers then
  // cover fields 3 to 13.
  if (sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2) {
    return -1;
  }
  // At 100 ticks a second, 250 ticks give 2500 ms.
  return (double)(utime + stime) * 1000.0 / (double)sysconf(_SC_CLK_TCK);
}

// The first field of schedstat is the time the task ran, in nanoseconds:
// finer than the clock ticks of stat.
static double RunMilliseconds(const char* path) {
  FILE* file = fopen(path, "r");
  if (file == NULL) {
    return 0;
  }
  unsigned long long ns = 0;
  const int got = fscanf(file, "%llu", &ns);
  fclose(file);
  return got == 1 ? (double)ns / 1e6 : 0;
}

int SampleProcess(pid_t pid, ProcSample* out) {
  memset(out, 0, sizeof(*out));
  char path[96];
  snprintf(path, sizeof(path), "/proc/%d/status", (int)pid);
  out->hwm_kib = StatusField(path, "VmHWM");
  out->rss_kib = StatusField(path, "VmRSS");
  out->main_wakeups = StatusField(path, "voluntary_ctxt_switches");
  out->cpu_ms = CpuMilliseconds(pid);
  // Only these two decide failure; rss_kib and main_wakeups may be -1 in a successful sample.
  if (out->hwm_kib < 0 || out->cpu_ms < 0) {
    return -1;
  }
  snprintf(path, sizeof(path), "/proc/%d/task", (int)pid);
  DIR* tasks = opendir(path);
  if (tasks == NULL) {
    return -1;
  }
  const struct dirent* entry;
  while ((entry = readdir(tasks)) != NULL) {
    if (entry->d_name[0] == '.') {
      continue;
    }
    char task_path[300];
    snprintf(task_path, sizeof(task_path), "/proc/%d/task/%s/status", (int)pid, entry->d_name);
    snprintf(task_path, sizeof(task_path), "/proc/%d/task/%s/schedstat", (int)pid, entry->d_name);
    out->run_ms += RunMilliseconds(task_path);
    snprintf(task_path, sizeof(task_path), "/proc/%d/task/%s/status", (int)pid, entry->d_name);
    const long voluntary = StatusField(task_path, "voluntary_ctxt_switches");
    const long involuntary = StatusField(task_path, "nonvoluntary_ctxt_switches");
    // A -1 here means the count could not be read; adding it would lower the sum.
    if (voluntary >= 0) {
      out->all_wakeups += voluntary;
      out->all_involuntary += involuntary;
      ++out->threads;
    }
  }
  closedir(tasks);
  return 0;
}
