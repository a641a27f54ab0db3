// What /proc says about one process: CPU time, wake-ups and resident memory.
#ifndef BENCH_TOOLS_PROC_SAMPLE_H
#define BENCH_TOOLS_PROC_SAMPLE_H

#include <sys/types.h>

typedef struct {
  double cpu_ms;         // user + system time of all threads
  double run_ms;         // time on a CPU of all threads, to the ns (schedstat)
  long main_wakeups;     // voluntary context switches of the main thread
  long all_wakeups;      // voluntary context switches summed over all threads
  long all_involuntary;  // involuntary context switches summed over all threads
  long threads;
  long hwm_kib;  // VmHWM: peak resident set
  long rss_kib;  // VmRSS: resident set now
} ProcSample;

// Returns 0 on success, -1 when the process is gone.
int SampleProcess(pid_t pid, ProcSample* out);

#endif
