// What the kernel tells of a running process: the CPU it has used and its
// peak resident memory, read from /proc while the process is alive.
#pragma once

#include <sys/types.h>

namespace tarnwick::bench {

// utime + stime from /proc/PID/stat, in seconds: counted in clock ticks,
// which miss short wake-ups.
double cpuSeconds(pid_t pid);

// The time the scheduler has run the process on a CPU, from
// /proc/PID/schedstat, in microseconds: exact, also for wake-ups far shorter
// than a clock tick. The process's main thread, which is all of it for the
// programs measured.
double scheduledCpuMicroseconds(pid_t pid);

// True while the process sleeps ('S' in /proc/PID/stat): in a wait for
// input, for the programs measured.
bool sleeping(pid_t pid);

// VmHWM from /proc/PID/status, in KiB; 0 when the line is missing. It counts
// the pages of shared libraries the process has touched.
double peakMemoryKiB(pid_t pid);

// RssAnon from /proc/PID/status, in KiB: the resident memory of the process
// that no file backs (heap, stacks), now.
double anonymousMemoryKiB(pid_t pid);

}  // namespace tarnwick::bench
