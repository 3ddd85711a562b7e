/* Base types of the platform: fixed widths as the 32-bit system defines them,
   handles of 32 bits, message parameters and the packing macros. */
#ifndef OS2_BASE_H
#define OS2_BASE_H

#include <stddef.h>
#include <stdint.h>

#define APIENTRY
#define EXPENTRY

#define VOID void
typedef char CHAR;
typedef unsigned char UCHAR;
typedef unsigned char BYTE;
typedef int16_t SHORT;
typedef uint16_t USHORT;
/* LONG and ULONG come from the fixed-width types because a plain long is 64 bits on some hosts,
   which would shift the fields of every record built from them. */
typedef int32_t LONG;
typedef uint32_t ULONG;
/* Any nonzero value counts as true, so test a BOOL against FALSE or by itself: a value of 2 is
   true yet differs from TRUE. */
typedef uint32_t BOOL;
typedef uint32_t BOOL32;
typedef ULONG APIRET;

typedef CHAR *PCHAR;
typedef CHAR *PSZ;
typedef const CHAR *PCSZ;
typedef BYTE *PBYTE;
typedef UCHAR *PUCHAR;
typedef SHORT *PSHORT;
typedef USHORT *PUSHORT;
typedef LONG *PLONG;
typedef ULONG *PULONG;
typedef BOOL *PBOOL;
typedef void *PVOID;
typedef PVOID *PPVOID;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

/* Handles are 32-bit numbers handed out by the platform. */
typedef ULONG LHANDLE;
#define NULLHANDLE ((LHANDLE)0)
typedef LHANDLE HWND;
typedef LHANDLE HAB;
typedef LHANDLE HMQ;
typedef LHANDLE HMODULE;
typedef LHANDLE HPOINTER;
typedef LHANDLE HPROGRAM;
typedef LHANDLE HSWITCH;
typedef LHANDLE HAPP;
typedef LHANDLE HQUEUE;
typedef LHANDLE HEV;
typedef HWND *PHWND;
typedef HQUEUE *PHQUEUE;
typedef HSWITCH *PHSWITCH;

typedef ULONG PID;
typedef ULONG TID;
typedef PID *PPID;
typedef TID *PTID;

typedef ULONG ERRORID;

/* Message parameters and results carry 32 bits of data (or a pointer). */
typedef void *MPARAM;
typedef MPARAM *PMPARAM;
typedef void *MRESULT;
typedef MRESULT *PMRESULT;

#define MPVOID ((MPARAM)0)
#define MPFROMP(p) ((MPARAM)(p))
#define MPFROMHWND(hwnd) ((MPARAM)(uintptr_t)(ULONG)(hwnd))
/* The cast to UCHAR comes first so that a negative char is not sign-extended: the byte 0xE9
   travels as 0x00E9, not 0xFFE9. */
#define MPFROMCHAR(ch) ((MPARAM)(uintptr_t)(USHORT)(UCHAR)(ch))
/* The sign is not carried: -1 travels as 0x0000FFFF, and SHORT1FROMMP gives back 65535 until the
   receiver casts it to SHORT. */
#define MPFROMSHORT(s) ((MPARAM)(uintptr_t)(USHORT)(s))
/* s1 goes into the low half and s2 into the high half: (3, 5) gives 0x00050003. Without the USHORT
   casts a negative s1 would overwrite the half of s2. */
#define MPFROM2SHORT(s1, s2) \
  ((MPARAM)(uintptr_t)(((ULONG)(USHORT)(s1)) | ((ULONG)(USHORT)(s2) << 16)))
#define MPFROMLONG(l) ((MPARAM)(uintptr_t)(ULONG)(l))

#define PVOIDFROMMP(mp) ((PVOID)(mp))
#define HWNDFROMMP(mp) ((HWND)(ULONG)(uintptr_t)(mp))
#define CHAR1FROMMP(mp) ((UCHAR)(ULONG)(uintptr_t)(mp))
#define SHORT1FROMMP(mp) ((USHORT)(ULONG)(uintptr_t)(mp))
#define SHORT2FROMMP(mp) ((USHORT)((ULONG)(uintptr_t)(mp) >> 16))
/* Yields an unsigned value despite its name, and only the low 32 bits. Where pointers are 64 bits
   wide, one sent with MPFROMP has to be taken out with PVOIDFROMMP. */
#define LONGFROMMP(mp) ((ULONG)(uintptr_t)(mp))

#define MRFROMP(p) ((MRESULT)(p))
#define MRFROMSHORT(s) ((MRESULT)(uintptr_t)(USHORT)(s))
#define MRFROM2SHORT(s1, s2) \
  ((MRESULT)(uintptr_t)(((ULONG)(USHORT)(s1)) | ((ULONG)(USHORT)(s2) << 16)))
#define MRFROMLONG(l) ((MRESULT)(uintptr_t)(ULONG)(l))
#define PVOIDFROMMR(mr) ((PVOID)(mr))
#define SHORT1FROMMR(mr) ((USHORT)(ULONG)(uintptr_t)(mr))
#define SHORT2FROMMR(mr) ((USHORT)((ULONG)(uintptr_t)(mr) >> 16))
#define LONGFROMMR(mr) ((ULONG)(uintptr_t)(mr))

#define LOUSHORT(l) ((USHORT)((ULONG)(l)))
#define HIUSHORT(l) ((USHORT)(((ULONG)(l)) >> 16))

typedef MRESULT(EXPENTRY FNWP)(HWND, ULONG, MPARAM, MPARAM);
typedef FNWP *PFNWP;

#endif
