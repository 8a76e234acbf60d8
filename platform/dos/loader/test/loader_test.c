/* The loader's test program: checks every service the loader and its host
   give a 32-bit program (the LoaderInfo block, memory, int 31h, DOS and BIOS
   through real mode, interrupt handlers, the mouse, VBE with a linear frame
   buffer, idling, the exit status) and writes one line per check to a file
   on the current drive, which scripts/test-dos reads. The first word of the
   command line picks the run: ALL (the default), QUICK (no waits for the
   script), FAULT, AGAIN (after FAULT) or EXIT7. */
#include <stdint.h>

#include "../../dpmi.h"
#include "../../loader_info.h"
#include "real_mode.h"

extern const struct LoaderInfo *loaderInfo;
extern uint32_t entryStack;
extern uint16_t programDataSelector, programCodeSelector;
extern const struct ImageHeader imageHeader;
extern struct ProtectedVector timerPrevious, keyboardPrevious;
extern void timerEntry(void);
extern void keyboardEntry(void);
extern void causeFault(void);
extern char faultInstruction[];
extern const uint8_t realModeProbe[], realModeProbeEnd[];
extern void softwareEntry(void);
extern volatile uint32_t softwareCount;
extern uint32_t reflectedInt21(uint32_t eax, uint32_t ebx, uint32_t *ebxOut, uint32_t *edxOut);

/* ------------------------------------------------------------ the tiny crt */

void *memset(void *target, int value, uint32_t count)
{
    void *start = target;
    __asm__ volatile("cld; rep stosb" : "+D"(target), "+c"(count) : "a"(value) : "memory");
    return start;
}

void *memcpy(void *target, const void *source, uint32_t count)
{
    void *start = target;
    __asm__ volatile("cld; rep movsb" : "+D"(target), "+S"(source), "+c"(count) : : "memory");
    return start;
}

static uint32_t length(const char *text)
{
    uint32_t n = 0;
    while (text[n])
        n++;
    return n;
}

static int sameText(const char *a, const char *b)
{
    while (*a && *a == *b) {
        a++;
        b++;
    }
    return *a == *b;
}

static uint8_t inb(uint16_t port)
{
    uint8_t value;
    __asm__ volatile("inb %1, %0" : "=a"(value) : "Nd"(port));
    return value;
}

static int interruptsEnabled(void)
{
    uint32_t flags;
    __asm__ volatile("pushfl; popl %0" : "=r"(flags));
    return (flags >> 9) & 1;
}

/* ------------------------------------------------------------ memory below 1 MB */

static void *linear(uint32_t address)
{
    return (void *)(uintptr_t)(address - loaderInfo->linearBase);
}

static uint8_t *transferBuffer(void)
{
    return linear((uint32_t)loaderInfo->transferSegment << 4);
}

static volatile uint32_t *biosTicks(void)
{
    return linear(0x46C);
}

static int ownHost(void)
{
    return (loaderInfo->flags & LOADER_OWN_HOST) != 0;
}

static void idle(void)
{
    if (ownHost()) {
        __asm__ volatile("sti; hlt");
    } else {
        struct RealModeRegisters r = {0};
        r.eax = 0x1680;
        realModeInterrupt(0x2F, &r, 0, 0);
    }
}

static struct RealModeRegisters realInterrupt(uint8_t vector, struct RealModeRegisters r)
{
    r.sp = r.ss = 0;
    if (realModeInterrupt(vector, &r, 0, 0))
        r.flags |= REAL_MODE_CARRY;
    return r;
}

/* ------------------------------------------------------------ DOS through the transfer buffer */

static int dosFailed(const struct RealModeRegisters *r)
{
    return (r->flags & REAL_MODE_CARRY) != 0;
}

/* Copies the name into the transfer buffer and calls AH with DS:DX at it. */
static struct RealModeRegisters dosNameCall(uint32_t ax, uint32_t cx, const char *name)
{
    memcpy(transferBuffer(), name, length(name) + 1);
    struct RealModeRegisters r = {0};
    r.eax = ax;
    r.ecx = cx;
    r.ds = loaderInfo->transferSegment;
    r.edx = 0;
    return realInterrupt(0x21, r);
}

static int dosCreate(const char *name)
{
    struct RealModeRegisters r = dosNameCall(0x3C00, 0, name);
    return dosFailed(&r) ? -1 : (int)(r.eax & 0xFFFF);
}

static int dosOpen(const char *name, uint8_t mode)
{
    struct RealModeRegisters r = dosNameCall(0x3D00 | mode, 0, name);
    return dosFailed(&r) ? -(int)(r.eax & 0xFFFF) : (int)(r.eax & 0xFFFF);
}

static int dosDelete(const char *name)
{
    struct RealModeRegisters r = dosNameCall(0x4100, 0, name);
    return dosFailed(&r) ? -1 : 0;
}

static void dosClose(int handle)
{
    struct RealModeRegisters r = {0};
    r.eax = 0x3E00;
    r.ebx = (uint32_t)handle;
    realInterrupt(0x21, r);
}

static int32_t dosSeek(int handle, uint8_t origin, int32_t offset)
{
    struct RealModeRegisters r = {0};
    r.eax = 0x4200u | origin;
    r.ebx = (uint32_t)handle;
    r.ecx = (uint32_t)offset >> 16;
    r.edx = (uint32_t)offset & 0xFFFF;
    r = realInterrupt(0x21, r);
    return dosFailed(&r) ? -1 : (int32_t)((r.edx & 0xFFFF) << 16 | (r.eax & 0xFFFF));
}

/* Reads or writes (AX) `count` bytes of the handle at the transfer buffer. */
static struct RealModeRegisters dosTransfer(uint32_t ax, int handle, uint32_t count)
{
    struct RealModeRegisters r = {0};
    r.eax = ax;
    r.ebx = (uint32_t)handle;
    r.ecx = count;
    r.ds = loaderInfo->transferSegment;
    return realInterrupt(0x21, r);
}

/* Whole-buffer transfers in pieces of at most the transfer buffer's size;
   returns the bytes moved. */
static uint32_t dosWrite(int handle, const void *data, uint32_t count)
{
    uint32_t done = 0;
    while (done < count) {
        uint32_t piece = count - done;
        if (piece > loaderInfo->transferSize)
            piece = loaderInfo->transferSize;
        memcpy(transferBuffer(), (const uint8_t *)data + done, piece);
        struct RealModeRegisters r = dosTransfer(0x4000, handle, piece);
        if (dosFailed(&r) || (r.eax & 0xFFFF) != piece)
            return done + (dosFailed(&r) ? 0 : (r.eax & 0xFFFF));
        done += piece;
    }
    return done;
}

static uint32_t dosRead(int handle, void *data, uint32_t count)
{
    uint32_t done = 0;
    while (done < count) {
        uint32_t piece = count - done;
        if (piece > loaderInfo->transferSize)
            piece = loaderInfo->transferSize;
        struct RealModeRegisters r = dosTransfer(0x3F00, handle, piece);
        if (dosFailed(&r))
            return done;
        uint32_t got = r.eax & 0xFFFF;
        memcpy((uint8_t *)data + done, transferBuffer(), got);
        done += got;
        if (got < piece)
            return done;
    }
    return done;
}

/* ------------------------------------------------------------ the results file */

static char resultsName[16];
static char line[256];
static uint32_t lineLength;
static int passed, failed;

static void put(const char *text)
{
    while (*text && lineLength < sizeof line - 3)
        line[lineLength++] = *text++;
}

static void putHex(uint32_t value, int digits)
{
    char text[9];
    for (int i = digits - 1; i >= 0; i--) {
        text[i] = "0123456789ABCDEF"[value & 15];
        value >>= 4;
    }
    text[digits] = 0;
    put(text);
}

static void putNumber(uint32_t value)
{
    char text[11];
    int i = 10;
    text[i] = 0;
    do {
        text[--i] = (char)('0' + value % 10);
        value /= 10;
    } while (value);
    put(text + i);
}

/* " label value" in hexadecimal or decimal. */
static void putHexField(const char *label, uint32_t value, int digits)
{
    put(" ");
    put(label);
    put(" ");
    putHex(value, digits);
}

static void putNumberField(const char *label, uint32_t value)
{
    put(" ");
    put(label);
    put(" ");
    putNumber(value);
}

/* " " and the partial outcomes of a check, one digit each. */
static void putOutcomes(const int *outcomes, int count)
{
    put(" ");
    for (int n = 0; n < count; n++)
        putNumber((uint32_t)outcomes[n]);
}

/* Appends the line to the results file, which is closed after every line so
   the script sees it at once. */
static void endLine(void)
{
    line[lineLength++] = '\r';
    line[lineLength++] = '\n';
    int handle = dosOpen(resultsName, 1);
    if (handle < 0)
        handle = dosCreate(resultsName);
    if (handle >= 0) {
        dosSeek(handle, 2, 0);
        dosWrite(handle, line, lineLength);
        dosClose(handle);
    }
    lineLength = 0;
}

static void startLine(const char *kind, const char *name)
{
    lineLength = 0;
    put(kind);
    put(" ");
    put(name);
}

/* Starts the line of a check; the caller adds details and calls endLine. */
static int check(int ok, const char *name)
{
    if (ok)
        passed++;
    else
        failed++;
    startLine(ok ? "ok" : "FAIL", name);
    if (!ok)
        put(":");
    return ok;
}

static void info(const char *name)
{
    startLine("info", name);
    put(":");
}

/* Tells the script that the program now waits for it (keys, a screenshot). */
static void announceWait(const char *what)
{
    startLine("wait", what);
    endLine();
}

/* Waits until condition() holds or the BIOS clock ran `ticks` ticks. */
static int waitFor(int (*condition)(void), uint32_t ticks)
{
    uint32_t start = *biosTicks();
    while (!condition()) {
        if (*biosTicks() - start > ticks)
            return 0;
        idle();
    }
    return 1;
}

/* ------------------------------------------------------------ the checks */

static int sameVector(struct ProtectedVector a, struct ProtectedVector b)
{
    return a.offset == b.offset && a.selector == b.selector;
}

static uint8_t bssBlock[65536];

static void checkLoaderInfo(void)
{
    const struct LoaderInfo *i = loaderInfo;
    uint32_t pathLength = length(i->programPath);
    const char *tail = pathLength >= 12 ? i->programPath + pathLength - 12 : "";
    const uint8_t *psp = linear((uint32_t)i->pspSegment << 4);
    const char *environment = linear((uint32_t)i->environmentSegment << 4);
    int ok = i->size == sizeof *i && i->heapStart % 16 == 0 && i->heapStart <= i->memoryEnd &&
             i->memoryEnd - i->heapStart >= imageHeader.minimumHeap && entryStack == i->heapStart &&
             i->heapStart - imageHeader.stackSize >= imageHeader.memorySize &&
             i->transferSize >= 16384 && i->transferSegment != 0 && sameText(tail, "\\LDRTEST.EXE") &&
             psp[0] == 0xCD && psp[1] == 0x20 && environment[0] > ' ' && i->reserved == 0;
    check(ok, "loader_info");
    putHexField("base", i->linearBase, 8);
    putHexField("end", i->memoryEnd, 8);
    putHexField("heap", i->heapStart, 8);
    putHexField("stack", entryStack, 8);
    putHexField("transfer", i->transferSegment, 4);
    putHexField("psp", i->pspSegment, 4);
    putNumberField("flags", i->flags);
    put(" path ");
    put(i->programPath);
    endLine();
    info("memory");
    putNumberField("block", i->memoryEnd);
    putHexField("base", i->linearBase, 8);
    endLine();
}

static void checkZeroedMemory(void)
{
    int zero = 1;
    for (uint32_t n = 0; n < sizeof bssBlock; n++)
        zero &= bssBlock[n] == 0;
    /* The stack's lower half has not been used yet. */
    const uint8_t *stackBottom = (const uint8_t *)(uintptr_t)(loaderInfo->heapStart - imageHeader.stackSize);
    for (uint32_t n = 0; n < imageHeader.stackSize / 2; n++)
        zero &= stackBottom[n] == 0;
    check(zero, "bss_and_stack_zero");
    endLine();
}

static void checkMemoryBlock(void)
{
    uint32_t start = loaderInfo->heapStart, end = loaderInfo->memoryEnd;
    volatile uint32_t *first = (volatile uint32_t *)(uintptr_t)start;
    volatile uint32_t *middle = (volatile uint32_t *)(uintptr_t)((start + (end - start) / 2) & ~3u);
    volatile uint32_t *last = (volatile uint32_t *)(uintptr_t)(end - 4);
    *first = 0x12345678;
    *middle = 0x9ABCDEF0;
    *last = 0x0F1E2D3C;
    int ok = *first == 0x12345678 && *middle == 0x9ABCDEF0 && *last == 0x0F1E2D3C;
    /* With A20 off, a linear address with bit 20 set reaches the same byte
       as the one without it, in conventional memory: write the first one in
       the block and see that the second, only read, stays as it was. */
    uint32_t high = loaderInfo->linearBase + start;
    if (!(high & 0x100000))
        high = (high | 0xFFFFF) + 1;
    int a20Checked = high + 4 <= loaderInfo->linearBase + end;
    if (a20Checked) {
        volatile uint32_t *highWord = linear(high), *lowWord = linear(high & ~0x100000u);
        uint32_t before = *lowWord;
        *highWord = ~before;
        ok &= *lowWord == before && *highWord == ~before;
    }
    check(ok, "memory_block");
    put(a20Checked ? " a20 checked" : " a20 not in the block");
    endLine();
}

static void checkVersion(void)
{
    struct DpmiVersion v;
    int error = dpmiVersion(&v);
    int ok = !error && v.major == 0 && v.minor == 90 && (v.flags & 1) && v.processor >= 3;
    if (ownHost())
        ok &= v.masterBase == 0x08 && v.slaveBase == 0x70;
    check(ok, "dpmi_version");
    put(" ");
    putNumber(v.major);
    put(".");
    putNumber(v.minor);
    putHexField("flags", v.flags, 4);
    putNumberField("cpu", v.processor);
    putHexField("pic", v.masterBase, 2);
    put(" ");
    putHex(v.slaveBase, 2);
    endLine();
}

static void checkInterruptFlag(void)
{
    int was = dpmiDisableInterrupts();
    int offNow = !interruptsEnabled();
    int stateOff = dpmiInterruptState();
    int wasOff = dpmiEnableInterrupts();
    int onNow = interruptsEnabled();
    int stateOn = dpmiInterruptState();
    check(was == 1 && offNow && stateOff == 0 && wasOff == 0 && onNow && stateOn == 1, "interrupt_flag");
    putOutcomes((int[]){was, offNow, stateOff, wasOff, onNow, stateOn}, 6);
    endLine();
}

static void checkUnsupported(void)
{
    if (!ownHost())
        return;
    /* The own host offers only the agreed functions and refuses the rest,
       and protects the exception vectors and int 31h. */
    struct ProtectedVector mine = {(uint32_t)(uintptr_t)timerEntry, programCodeSelector};
    struct ProtectedVector badSelector = {0, 0x1234};
    uint32_t ax = 0x0000, cx = 1;
    uint8_t failedCall;
    __asm__ volatile("int $0x31" : "+a"(ax), "=@ccc"(failedCall), "+c"(cx) : : "memory");
    int unsupported = failedCall && (ax & 0xFFFF) == 0x8001;
    int exception = dpmiSetProtectedVector(0x06, mine) == 0x8021;
    int dpmi = dpmiSetProtectedVector(0x31, mine) == 0x8021;
    int selector = dpmiSetProtectedVector(0x09, badSelector) == 0x8022;
    check(unsupported && exception && dpmi && selector, "dpmi_refusals");
    putOutcomes((int[]){unsupported, exception, dpmi, selector}, 4);
    endLine();
}

static void checkDosVersion(void)
{
    struct RealModeRegisters r = {0};
    r.eax = 0x3000;
    r = realInterrupt(0x21, r);
    check((r.eax & 0xFF) >= 3, "dos_version");
    put(" ");
    putNumber(r.eax & 0xFF);
    put(".");
    putNumber((r.eax >> 8) & 0xFF);
    endLine();
}

/* The probe handler at vector 65h shows what int 31h AX=0300h gave real mode
   and returns: on a stack of our own with two words on it, then on the
   host's. */
static void checkRealModeRegisters(void)
{
    uint8_t *buffer = transferBuffer();
    uint32_t probeSize = (uint32_t)(realModeProbeEnd - realModeProbe);
    memcpy(buffer + 0x6000, realModeProbe, probeSize);
    volatile uint32_t *vector = linear(0x65 * 4);
    uint32_t saved = *vector;
    *vector = (uint32_t)loaderInfo->transferSegment << 16 | 0x6000;

    struct RealModeRegisters r = {0};
    r.eax = 0x11223344;
    r.ebx = 0x55667788;
    r.edx = 0x01010101;
    r.ebp = 0x10203040;
    r.ds = 0x1111;
    r.es = 0x2222;
    r.fs = 0x3333;
    r.gs = 0x4444;
    r.ss = loaderInfo->transferSegment;
    r.sp = 0x4000;
    uint16_t words[2] = {0xBEEF, 0xCAFE};
    int error = realModeInterrupt(0x65, &r, words, 2);
    int ownStack = !error && r.eax == 0x11223345 && r.ebx == ~0x55667788u && r.ecx == 0xCAFEBEEF &&
                   r.edx == ((uint32_t)loaderInfo->transferSegment << 16 | (0x4000 - 4 - 6)) &&
                   r.esi == 0x11112222 && r.edi == 0x33334444 && r.ebp == 0x11213141 &&
                   (r.flags & REAL_MODE_CARRY) && r.ds == 0x1234 && r.es == 0x5678 && r.fs == 0x1357 && r.gs == 0x2468 &&
                   r.ss == loaderInfo->transferSegment && r.sp == 0x4000;
    check(ownStack, "real_mode_call_own_stack");
    putHexField("eax", r.eax, 8);
    putHexField("ecx", r.ecx, 8);
    putHexField("edx", r.edx, 8);
    putHexField("esi", r.esi, 8);
    putHexField("edi", r.edi, 8);
    putHexField("ebp", r.ebp, 8);
    putHexField("ds", r.ds, 4);
    putHexField("es", r.es, 4);
    putHexField("fs", r.fs, 4);
    putHexField("gs", r.gs, 4);
    putHexField("flags", r.flags, 4);
    endLine();

    struct RealModeRegisters h = {0};
    h.eax = 7;
    error = realModeInterrupt(0x65, &h, 0, 0);
    uint32_t stackSegment = h.edx >> 16, stackPointer = h.edx & 0xFFFF;
    int hostStack = !error && h.eax == 8 && stackSegment != 0 && stackPointer > 256 && h.ss == 0 && h.sp == 0;
    check(hostStack, "real_mode_call_host_stack");
    putHexField("stack", h.edx, 8);
    endLine();
    *vector = saved;
}

/* Int 21h executed in protected mode goes to DOS with the general registers
   and comes back with them and the carry: the current drive (C:), and IOCTL
   on a handle that is not open (carry, error 6). */
static void checkReflectedInterrupt(void)
{
    uint32_t ebx = 0, edx = 0;
    uint32_t drive = reflectedInt21(0x1900, 0, &ebx, &edx);
    uint32_t ioctl = reflectedInt21(0x4400, 99, &ebx, &edx);
    check((drive & 0xFF) == 2 && !(drive >> 31) && (ioctl >> 31) && (ioctl & 0xFFFF) == 6 && ebx == 99 &&
              edx == 0xF00DF00D,
          "reflected_int21");
    putHexField("drive", drive, 8);
    putHexField("ioctl", ioctl, 8);
    putHexField("ebx", ebx, 8);
    putHexField("edx", edx, 8);
    endLine();
}

/* A protected-mode handler for a software interrupt is called by INT; once
   the vector is back, INT goes to real mode again (vector 66h is unused,
   its real-mode handler an IRET that leaves EAX alone). */
static void checkSoftwareHandler(void)
{
    struct ProtectedVector mine = {(uint32_t)(uintptr_t)softwareEntry, programCodeSelector}, old, now;
    int got = dpmiGetProtectedVector(0x66, &old) == 0;
    int set = dpmiSetProtectedVector(0x66, mine) == 0 && dpmiGetProtectedVector(0x66, &now) == 0 &&
              sameVector(now, mine);
    volatile uint32_t *realVector = linear(0x66 * 4);
    uint32_t savedReal = *realVector;
    uint8_t *buffer = transferBuffer();
    buffer[0x6100] = 0xCF; /* IRET */
    *realVector = (uint32_t)loaderInfo->transferSegment << 16 | 0x6100;
    softwareCount = 0;
    uint32_t eax = 41;
    __asm__ volatile("int $0x66" : "+a"(eax) : : "memory");
    int handled = softwareCount == 1 && eax == 42;
    int restored = dpmiSetProtectedVector(0x66, old) == 0;
    eax = 41;
    __asm__ volatile("int $0x66" : "+a"(eax) : : "memory");
    int reflected = softwareCount == 1 && eax == 41;
    *realVector = savedReal;
    check(got && set && handled && restored && reflected, "software_interrupt_handler");
    putNumberField("count", softwareCount);
    putHexField("selector", old.selector, 4);
    endLine();
}

static void checkStandardOutput(void)
{
    static const char text[] = "standard output of the loader test\r\n";
    uint32_t written = dosWrite(1, text, sizeof text - 1);
    check(written == sizeof text - 1, "standard_output");
    endLine();
}

static uint8_t filePattern[40000], fileBack[40000];

static void checkFiles(void)
{
    for (uint32_t n = 0; n < sizeof filePattern; n++)
        filePattern[n] = (uint8_t)(n * 7 + n / 251);
    int handle = dosCreate("LDRTEST.DAT");
    uint32_t written = handle >= 0 ? dosWrite(handle, filePattern, sizeof filePattern) : 0;
    if (handle >= 0)
        dosClose(handle);
    handle = dosOpen("LDRTEST.DAT", 0);
    int32_t size = handle >= 0 ? dosSeek(handle, 2, 0) : -1;
    uint32_t read = 0;
    if (handle >= 0) {
        dosSeek(handle, 0, 0);
        read = dosRead(handle, fileBack, sizeof fileBack);
        dosClose(handle);
    }
    int same = 1;
    for (uint32_t n = 0; n < sizeof filePattern; n++)
        same &= filePattern[n] == fileBack[n];
    int deleted = dosDelete("LDRTEST.DAT") == 0;
    int gone = dosOpen("LDRTEST.DAT", 0) == -2;
    check(written == sizeof filePattern && size == (int32_t)sizeof filePattern && read == sizeof filePattern &&
              same && deleted && gone,
          "file_write_read_delete");
    putNumberField("written", written);
    putNumberField("size", (uint32_t)size);
    putNumberField("read", read);
    put(same ? " same" : " differs");
    put(gone ? " gone" : " still there");
    endLine();
}

static uint32_t clockStart;

static int clockAdvanced(void)
{
    return *biosTicks() - clockStart >= 3;
}

static int bcdValid(uint8_t value, uint8_t limit)
{
    return (value & 15) <= 9 && (value >> 4) <= 9 && ((value >> 4) * 10 + (value & 15)) <= limit;
}

static void checkClock(void)
{
    struct RealModeRegisters r = {0};
    r = realInterrupt(0x1A, r);
    uint32_t ticks = (r.ecx & 0xFFFF) << 16 | (r.edx & 0xFFFF);
    clockStart = *biosTicks();
    int sameAsMemory = ticks == clockStart || ticks + 1 == clockStart;
    uint32_t halts = 0;
    while (!clockAdvanced() && halts < 100000) {
        idle();
        halts++;
    }
    r = (struct RealModeRegisters){0};
    r.eax = 0x0200;
    r = realInterrupt(0x1A, r);
    int time = !dosFailed(&r) && bcdValid((uint8_t)(r.ecx >> 8), 23) && bcdValid((uint8_t)r.ecx, 59) &&
               bcdValid((uint8_t)(r.edx >> 8), 59);
    r = (struct RealModeRegisters){0};
    r.eax = 0x0400;
    r = realInterrupt(0x1A, r);
    uint8_t century = (uint8_t)(r.ecx >> 8);
    int date = !dosFailed(&r) && (century == 0x19 || century == 0x20) && bcdValid((uint8_t)(r.edx >> 8), 12);
    check(sameAsMemory && clockAdvanced() && time && date, "bios_clock");
    putNumberField("ticks", ticks);
    putNumberField("halts", halts);
    put(time ? " time ok" : " time bad");
    put(date ? " date ok" : " date bad");
    endLine();
}

static volatile uint32_t timerCount;
static volatile int faultInTimer;

void timerInterrupt(uint32_t interruptedSelector)
{
    (void)interruptedSelector;
    timerCount++;
    if (faultInTimer)
        causeFault();
}

static uint32_t timerGoal;

static int timerReached(void)
{
    return timerCount >= timerGoal && *biosTicks() - clockStart >= 5;
}

/* A protected-mode handler for the timer that chains on: both it and the
   BIOS count; after the old vector is back, only the BIOS does. */
static void checkTimerHandler(void)
{
    struct ProtectedVector mine = {(uint32_t)(uintptr_t)timerEntry, programCodeSelector}, now;
    int got = dpmiGetProtectedVector(0x08, &timerPrevious) == 0;
    int set = dpmiSetProtectedVector(0x08, mine) == 0;
    int readBack = dpmiGetProtectedVector(0x08, &now) == 0 && sameVector(now, mine);
    timerCount = 0;
    timerGoal = 5;
    clockStart = *biosTicks();
    int counted = waitFor(timerReached, 40);
    uint32_t countWhileSet = timerCount;
    int restored = dpmiSetProtectedVector(0x08, timerPrevious) == 0 &&
                   dpmiGetProtectedVector(0x08, &now) == 0 && sameVector(now, timerPrevious);
    uint32_t countAfter = timerCount;
    clockStart = *biosTicks();
    waitFor(clockAdvanced, 40);
    int quiet = timerCount == countAfter && clockAdvanced();
    check(got && set && readBack && counted && restored && quiet, "timer_handler");
    putNumberField("counted", countWhileSet);
    putNumberField("after restore", timerCount - countAfter);
    endLine();
}

static int ticksPassed(void)
{
    return *biosTicks() - clockStart >= 5;
}

/* How many real-mode calls (int 21h AH=30h) fit into 5 clock ticks: what
   every DOS and BIOS service costs on top of its own work. */
static void measureRealModeCalls(void)
{
    uint32_t calls = 0;
    clockStart = *biosTicks();
    while (*biosTicks() == clockStart)
        ;
    clockStart = *biosTicks();
    while (!ticksPassed()) {
        struct RealModeRegisters r = {0};
        r.eax = 0x3000;
        realInterrupt(0x21, r);
        calls++;
    }
    info("real_mode_calls");
    put(" ");
    putNumber(calls * 182 / 50);
    put(" per second");
    endLine();
}

/* What the keyboard handler saw: scan codes and where each request came
   from (the interrupted selector: ours in protected mode, the host's when
   it arrived in real mode). */
static volatile uint32_t keyEvents;
static volatile uint8_t keyCodes[64];
static volatile uint16_t keyFrom[64];

void keyboardInterrupt(uint32_t interruptedSelector)
{
    uint8_t code = inb(0x60);
    uint32_t n = keyEvents;
    if (n < 64) {
        keyCodes[n] = code;
        keyFrom[n] = (uint16_t)interruptedSelector;
    }
    keyEvents = n + 1;
}

static int sawCode(uint8_t code, int fromOurCode)
{
    for (uint32_t n = 0; n < keyEvents && n < 64; n++)
        if (keyCodes[n] == code && (fromOurCode < 0 || (keyFrom[n] == programCodeSelector) == fromOurCode))
            return 1;
    return 0;
}

static int sawA(void)
{
    return sawCode(0x1E, -1) && sawCode(0x9E, -1);
}

static void putKeyEvents(void)
{
    putNumberField("events", keyEvents);
    for (uint32_t n = 0; n < keyEvents && n < 12; n++) {
        put(" ");
        putHex(keyCodes[n], 2);
        put(keyFrom[n] == programCodeSelector ? "p" : "r");
    }
}

/* The program's keyboard handler sees each press while the BIOS still puts
   the keys into its buffer: first while the program idles in protected mode
   ("a"), then while it waits in the BIOS in real mode ("s"). */
static void checkKeyboard(void)
{
    struct ProtectedVector mine = {(uint32_t)(uintptr_t)keyboardEntry, programCodeSelector};
    if (dpmiGetProtectedVector(0x09, &keyboardPrevious) || dpmiSetProtectedVector(0x09, mine)) {
        check(0, "keyboard_handler");
        put(" cannot set the vector");
        endLine();
        return;
    }
    keyEvents = 0;
    announceWait("keys_a");
    int seen = waitFor(sawA, 30 * 18);
    struct RealModeRegisters r = {0};
    r.eax = 0x0100;
    r = realInterrupt(0x16, r);
    int buffered = !(r.flags & 0x40); /* ZF clear: a key waits */
    r = (struct RealModeRegisters){0};
    r = realInterrupt(0x16, r);
    int key = (r.eax & 0xFFFF) == 0x1E61;
    check(seen && buffered && key && sawCode(0x1E, 1), "keyboard_protected_mode");
    putHexField("key", r.eax & 0xFFFF, 4);
    putKeyEvents();
    endLine();

    /* A key that comes before the program is inside the BIOS arrives in
       protected mode and proves nothing here: then the script is asked again. */
    int fromRealMode = 0, keyS = 0;
    for (int attempt = 0; attempt < 3 && !fromRealMode; attempt++) {
        keyEvents = 0;
        announceWait("keys_s");
        r = (struct RealModeRegisters){0};
        r = realInterrupt(0x16, r); /* blocks in real mode until the key is there */
        keyS = (r.eax & 0xFFFF) == 0x1F73;
        fromRealMode = ownHost() ? sawCode(0x1F, 0) : sawCode(0x1F, -1);
        if (!keyS || !sawCode(0x1F, 1))
            break;
    }
    check(keyS && fromRealMode, "keyboard_real_mode");
    putHexField("key", r.eax & 0xFFFF, 4);
    putKeyEvents();
    endLine();
    dpmiSetProtectedVector(0x09, keyboardPrevious);
}

static struct RealModeRegisters mouseState;
static uint32_t mouseStartX, mouseStartY;

static int mouseActed(void)
{
    struct RealModeRegisters r = {0};
    r.eax = 3;
    mouseState = realInterrupt(0x33, r);
    return (mouseState.ebx & 1) != 0 || (mouseState.ecx & 0xFFFF) != mouseStartX ||
           (mouseState.edx & 0xFFFF) != mouseStartY;
}

/* The int 33h driver: present, and it reports the pointer and the left
   button that the script moves and presses. */
static void checkMouse(void)
{
    struct RealModeRegisters r = {0};
    r = realInterrupt(0x33, r);
    int present = (r.eax & 0xFFFF) == 0xFFFF && (r.ebx & 0xFFFF) >= 2;
    uint32_t buttons = r.ebx & 0xFFFF;
    r = (struct RealModeRegisters){0};
    r.eax = 3;
    r = realInterrupt(0x33, r);
    mouseStartX = r.ecx & 0xFFFF;
    mouseStartY = r.edx & 0xFFFF;
    announceWait("mouse");
    int moved = waitFor(mouseActed, 30 * 18);
    uint32_t pressedGoal = 0;
    while (moved && !(mouseState.ebx & 1) && pressedGoal++ < 30 * 18 * 4) {
        mouseActed();
        idle();
    }
    check(present && moved && (mouseState.ebx & 1), "mouse");
    putNumberField("buttons", buttons);
    putNumberField("from", mouseStartX);
    put(",");
    putNumber(mouseStartY);
    putNumberField("to", mouseState.ecx & 0xFFFF);
    put(",");
    putNumber(mouseState.edx & 0xFFFF);
    putNumberField("pressed", mouseState.ebx & 1);
    endLine();
}

/* ------------------------------------------------------------ VBE */

struct ModeInfo {
    uint16_t attributes;
    uint8_t pad1[14];
    uint16_t pitch;
    uint16_t width, height;
    uint8_t pad2[3];
    uint8_t bitsPerPixel;
    uint8_t pad3[14];
    uint32_t physical;
} __attribute__((packed));

static int modeInfo(uint16_t mode, struct ModeInfo *result)
{
    struct RealModeRegisters r = {0};
    r.eax = 0x4F01;
    r.ecx = mode;
    r.es = loaderInfo->transferSegment;
    r.edi = 0x1000;
    r = realInterrupt(0x10, r);
    memcpy(result, transferBuffer() + 0x1000, sizeof *result);
    return (r.eax & 0xFFFF) == 0x004F;
}

static void checkVbeInfo(void)
{
    uint8_t *buffer = transferBuffer();
    memcpy(buffer, "VBE2", 4);
    struct RealModeRegisters r = {0};
    r.eax = 0x4F00;
    r.es = loaderInfo->transferSegment;
    r = realInterrupt(0x10, r);
    int answered = (r.eax & 0xFFFF) == 0x004F && buffer[0] == 'V' && buffer[1] == 'E' && buffer[2] == 'S' &&
                   buffer[3] == 'A';
    uint16_t version = (uint16_t)(buffer[4] | buffer[5] << 8);
    uint32_t listPointer = (uint32_t)(buffer[14] | buffer[15] << 8 | buffer[16] << 16 | (uint32_t)buffer[17] << 24);
    uint16_t modes[128];
    uint32_t count = 0;
    const volatile uint16_t *list = linear((listPointer >> 16) * 16 + (listPointer & 0xFFFF));
    while (answered && count < 128 && list[count] != 0xFFFF) {
        modes[count] = list[count];
        count++;
    }
    int has112 = 0, has115 = 0, has117 = 0, has1024x32 = 0;
    for (uint32_t n = 0; n < count; n++) {
        struct ModeInfo m;
        if (!modeInfo(modes[n], &m))
            continue;
        int lfb = (m.attributes & 0x80) != 0;
        has112 |= modes[n] == 0x112 && m.width == 640 && m.height == 480 && m.bitsPerPixel == 32 && lfb;
        has115 |= modes[n] == 0x115 && m.width == 800 && m.height == 600 && m.bitsPerPixel == 32 && lfb;
        has117 |= modes[n] == 0x117 && m.width == 1024 && m.height == 768 && m.bitsPerPixel == 16 && lfb;
        has1024x32 |= m.width == 1024 && m.height == 768 && m.bitsPerPixel == 32;
    }
    check(answered && version >= 0x200 && has112 && has115 && has117, "vbe_modes");
    putHexField("version", version, 4);
    putNumberField("modes", count);
    put(has1024x32 ? " 1024x768x32 offered" : " no 1024x768x32");
    endLine();
}

static int setMode(uint16_t mode)
{
    struct RealModeRegisters r = {0};
    r.eax = mode < 0x100 ? mode : 0x4F02;
    r.ebx = mode;
    r = realInterrupt(0x10, r);
    return mode < 0x100 || (r.eax & 0xFFFF) == 0x004F;
}

static uint16_t currentMode(void)
{
    struct RealModeRegisters r = {0};
    r.eax = 0x4F03;
    r = realInterrupt(0x10, r);
    return (r.eax & 0xFFFF) == 0x004F ? (uint16_t)(r.ebx & 0x3FFF) : 0xFFFF;
}

static int keyWaiting(void)
{
    struct RealModeRegisters r = {0};
    r.eax = 0x0100;
    r = realInterrupt(0x16, r);
    return !(r.flags & 0x40);
}

static void takeKey(void)
{
    struct RealModeRegisters r = {0};
    realInterrupt(0x16, r);
}

/* Sets the mode with its linear frame buffer, maps the buffer, draws a dark
   blue screen with a red and a green square and a white pixel, and waits
   while the script takes its screenshot (it presses a key when done). */
static void checkVbeDrawing(uint16_t mode, const char *name)
{
    struct ModeInfo m;
    int known = modeInfo(mode, &m);
    int set = known && setMode(mode | 0x4000);
    int current = set && currentMode() == mode;
    uint32_t address = 0;
    int mapped = set && dpmiMapPhysical(m.physical, (uint32_t)m.pitch * m.height, &address) == 0;
    int readBack = 0;
    if (mapped) {
        uint8_t *screen = linear(address);
        for (uint32_t y = 0; y < m.height; y++) {
            for (uint32_t x = 0; x < m.width; x++) {
                uint32_t colour = 0x000040;
                if (x >= 100 && x < 200 && y >= 50 && y < 150)
                    colour = 0xFF0000;
                if (x >= 300 && x < 400 && y >= 200 && y < 300)
                    colour = 0x00FF00;
                if (x == m.width - 1 && y == m.height - 1)
                    colour = 0xFFFFFF;
                uint8_t *pixel = screen + y * m.pitch + x * (m.bitsPerPixel / 8);
                if (m.bitsPerPixel == 32) {
                    *(volatile uint32_t *)pixel = colour;
                } else {
                    uint32_t r = colour >> 19 & 31, g = colour >> 10 & 63, b = colour >> 3 & 31;
                    *(volatile uint16_t *)pixel = (uint16_t)(r << 11 | g << 5 | b);
                }
            }
        }
        uint8_t *probe = screen + 120 * m.pitch + 150 * (m.bitsPerPixel / 8);
        readBack = m.bitsPerPixel == 32 ? *(volatile uint32_t *)probe == 0xFF0000
                                         : *(volatile uint16_t *)probe == 0xF800;
        while (keyWaiting())
            takeKey();
        announceWait(name);
        waitFor(keyWaiting, 30 * 18);
        if (keyWaiting())
            takeKey();
        dpmiFreePhysicalMapping(address);
    }
    setMode(3);
    check(known && set && current && mapped && readBack, name);
    putNumberField("pitch", m.pitch);
    putHexField("physical", m.physical, 8);
    putHexField("linear", address, 8);
    endLine();
}

/* ------------------------------------------------------------ runs */

static void commandWord(char *word, uint32_t size)
{
    const uint8_t *psp = linear((uint32_t)loaderInfo->pspSegment << 4);
    uint32_t tailLength = psp[0x80], n = 0, i = 0;
    while (i < tailLength && psp[0x81 + i] == ' ')
        i++;
    while (i < tailLength && psp[0x81 + i] > ' ' && n + 1 < size)
        word[n++] = (char)psp[0x81 + i++];
    word[n] = 0;
}

/* Leaves the bss and the stack's bottom dirty, so the next run in the same
   block shows whether the loader cleared them. */
static void dirtyMemory(void)
{
    memset(bssBlock, 0xA5, sizeof bssBlock);
    memset((void *)(uintptr_t)(loaderInfo->heapStart - imageHeader.stackSize), 0x5A, imageHeader.stackSize / 2);
}

static void finish(void)
{
    lineLength = 0;
    put("done ");
    putNumber((uint32_t)passed);
    put(" passed, ");
    putNumber((uint32_t)failed);
    put(" failed");
    endLine();
}

/* Takes the timer and keyboard, sets a graphics mode and faults in the
   timer's handler, with its request in service: the host must give all of
   it back and end the request. */
static void faultRun(void)
{
    struct ProtectedVector timer = {(uint32_t)(uintptr_t)timerEntry, programCodeSelector};
    struct ProtectedVector keyboard = {(uint32_t)(uintptr_t)keyboardEntry, programCodeSelector};
    dpmiGetProtectedVector(0x08, &timerPrevious);
    dpmiGetProtectedVector(0x09, &keyboardPrevious);
    dpmiSetProtectedVector(0x08, timer);
    dpmiSetProtectedVector(0x09, keyboard);
    setMode(0x4112);
    info("fault");
    putHexField("at", (uint32_t)(uintptr_t)faultInstruction, 8);
    endLine();
    dirtyMemory();
    faultInTimer = 1;
    clockStart = *biosTicks();
    waitFor(clockAdvanced, 40);
    info("fault");
    put(" did not happen");
    endLine();
}

/* After a fault: the timer ticks, the keyboard answers, the screen is text
   again, and the same memory is free (and cleared again). */
static void againRun(void)
{
    checkLoaderInfo();
    checkZeroedMemory();
    clockStart = *biosTicks();
    check(waitFor(clockAdvanced, 40), "timer_after_fault");
    endLine();
    struct RealModeRegisters r = {0};
    r.eax = 0x0F00;
    r = realInterrupt(0x10, r);
    check((r.eax & 0x7F) == 3 && currentMode() == 3, "text_mode_after_fault");
    putHexField("mode", r.eax & 0xFF, 2);
    endLine();
    announceWait("keys_d");
    int key = waitFor(keyWaiting, 30 * 18);
    r = (struct RealModeRegisters){0};
    r = realInterrupt(0x16, r);
    check(key && (r.eax & 0xFFFF) == 0x2064, "keyboard_after_fault");
    putHexField("key", r.eax & 0xFFFF, 4);
    endLine();
}

int testMain(void)
{
    char word[12];
    commandWord(word, sizeof word);
    if (sameText(word, "EXIT7"))
        return 7;
    if (!word[0])
        memcpy(word, "ALL", 4);
    memcpy(resultsName, word, length(word));
    memcpy(resultsName + length(word), ".TXT", 5);
    dosDelete(resultsName);
    info("run");
    put(" ");
    put(word);
    put(ownHost() ? " own host" : " outside host");
    endLine();

    if (sameText(word, "FAULT")) {
        faultRun();
        return 1;
    }
    if (sameText(word, "AGAIN")) {
        againRun();
        finish();
        return failed ? 1 : 0;
    }
    int interactive = sameText(word, "ALL");
    checkLoaderInfo();
    checkZeroedMemory();
    checkMemoryBlock();
    checkVersion();
    checkInterruptFlag();
    checkUnsupported();
    checkDosVersion();
    checkRealModeRegisters();
    checkReflectedInterrupt();
    checkSoftwareHandler();
    checkStandardOutput();
    checkFiles();
    checkClock();
    checkTimerHandler();
    measureRealModeCalls();
    checkVbeInfo();
    if (interactive) {
        checkKeyboard();
        checkMouse();
        checkVbeDrawing(0x112, "vbe_draw_640x480x32");
        checkVbeDrawing(0x117, "vbe_draw_1024x768x16");
    }
    finish();
    dirtyMemory();
    return failed ? 1 : 0;
}
