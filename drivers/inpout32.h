#pragma once
// The port driver library's exported entries, plain C functions looked up by name.
// Out32 writes the low byte of Data to an I/O address; Inp32 reads one (low byte used).
// LibraryAttach runs once after loading (0 = the library cannot serve); LibraryDetach before unloading.
// LibraryRefusal: why the last LibraryAttach answered 0 and what the user can do, as "REASON\nfix: FIX"; empty
// after one that succeeded. The library stays loaded once loaded, so the text can be asked for after unloading.
// LibraryDescription: the port in use while attached, as lines "key=value", "kind=" first: "kind=sim" and
// "file=STATE FILE"; "kind=hw", "name=parport0" and "base=0x378"; "kind=ftdi", "device=DESCRIPTION" (empty
// for the first board found) and "chip=FT2232H". Empty while not attached.
// LibraryNotices: what the port told on standard error since the last call (the simulated port's state file
// cut short or replaced under it, and the like), one line each, newest few only; empty when nothing. Cheap
// enough to ask a few times a second. The text stays valid until the next call.
// LibraryReattach: goes on with another port, as KELVO_LPT_PORT=port and KELVO_LPT_DEVICE=device would choose
// it at attaching (null counts as empty); every owner then drives the new one. 0 when it cannot be had: the
// port in use stays, and LibraryRefusal tells why.
// LibraryPorts: every real port the kernel lists and whether it can be had now, a line each:
// "hw\tNAME\t0xBASE\tok", "hw\tNAME\t0xBASE\tin use" (this library drives it) or "hw\tNAME\t0xBASE\tREASON\tFIX".
// Each other port is opened and claimed for the question, then let go. Then every FTDI board libftdi finds:
// "ftdi\tDEVICE\tMODEL\tok" and so on, DEVICE as KELVO_LPT_DEVICE takes it ("s:0x0403:0x6010:SERIAL", or
// "d:BUS/DEV" for a board without a serial of its own), MODEL its chip ("FT2232H"). A board is only asked for
// its strings, never claimed: "ok" says it can be opened, not that no other program holds it. Valid until the
// next call.

#if defined(INPOUT32_BUILD)
#define INPOUT32_API __attribute__((visibility("default")))
#else
#define INPOUT32_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

INPOUT32_API void Out32(short PortAddress, short Data);
INPOUT32_API short Inp32(short PortAddress);
INPOUT32_API int LibraryAttach(void);
INPOUT32_API void LibraryDetach(void);
INPOUT32_API const char* LibraryRefusal(void);
INPOUT32_API const char* LibraryDescription(void);
INPOUT32_API const char* LibraryNotices(void);
INPOUT32_API const char* LibraryPorts(void);
INPOUT32_API int LibraryReattach(const char* port, const char* device);

#ifdef __cplusplus
}
#endif
