// What the process sets up for itself before a run: the locale categories it
// takes from the environment, how it treats a closed output pipe and how
// its heap grows; and what the collation it took is like.
#ifndef ORNIX_PLATFORM_PROCESS_H_
#define ORNIX_PLATFORM_PROCESS_H_

namespace ornix {

// Opens /dev/null in place of a standard stream the caller closed (so that
// no file of the run takes its number), the wrong way round (reading for an
// output, writing for standard input), so that its use fails. Takes LC_TIME
// and LC_COLLATE (only those) from the environment, and makes a write to a
// closed pipe (`ornix | head`) a failed write, which the reports ignore,
// instead of the end of the process; so too a write past the file size
// limit (`ulimit -f`), which the writers report. With the GNU C library,
// its heaps grow and shrink in steps of tens of megabytes.
void prepareProcess();

// The number of this process, which no other running process has.
unsigned long processId();

// True when the collation of LC_COLLATE, as it is set now, compares texts
// byte by byte as strcmp does, and strxfrm copies them (the C locale, and
// locales without collation rules such as C.UTF-8 of the GNU C library).
// False where that cannot be told.
bool collationIsByteOrder();

}  // namespace ornix

#endif  // ORNIX_PLATFORM_PROCESS_H_
