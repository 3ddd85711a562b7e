/* Windows, message queues and messages of the Presentation Manager. */
#ifndef OS2_WINDOWS_H
#define OS2_WINDOWS_H

#include "os2/base.h"

#define HWND_DESKTOP ((HWND)1)
#define HWND_OBJECT ((HWND)2)
#define HWND_TOP ((HWND)3)
#define HWND_BOTTOM ((HWND)4)

/* Window classes of the system's controls. */
#define WC_FRAME ((PSZ)(uintptr_t)0xffff0001L)
#define WC_BUTTON ((PSZ)(uintptr_t)0xffff0003L)
#define WC_STATIC ((PSZ)(uintptr_t)0xffff0005L)
#define WC_ENTRYFIELD ((PSZ)(uintptr_t)0xffff0006L)

/* Class styles (WinRegisterClass); those of the high word are also the
   default window styles of the class's windows. */
#define CS_MOVENOTIFY 0x00000001L
#define CS_SIZEREDRAW 0x00000004L
#define CS_HITTEST 0x00000008L
#define CS_PUBLIC 0x00000010L
#define CS_FRAME 0x00000020L
#define CS_CLIPCHILDREN 0x20000000L
#define CS_CLIPSIBLINGS 0x10000000L
#define CS_PARENTCLIP 0x08000000L
#define CS_SAVEBITS 0x04000000L
#define CS_SYNCPAINT 0x02000000L

/* The client window of a frame. */
#define FID_CLIENT 0x8008

/* Window styles. */
#define WS_VISIBLE 0x80000000L
#define WS_DISABLED 0x40000000L
#define WS_CLIPCHILDREN 0x20000000L
#define WS_CLIPSIBLINGS 0x10000000L
#define WS_PARENTCLIP 0x08000000L
#define WS_SAVEBITS 0x04000000L
#define WS_SYNCPAINT 0x02000000L
#define WS_GROUP 0x00010000L
#define WS_TABSTOP 0x00020000L

/* Window words. */
#define QWL_USER 0
#define QWP_USER 0

/* Messages. */
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_ENABLE 0x0004
#define WM_SHOW 0x0005
#define WM_SIZE 0x0007
#define WM_HITTEST 0x000c
#define WM_SETFOCUS 0x000f
#define WM_COMMAND 0x0020
#define WM_SYSCOMMAND 0x0021
#define WM_CLOSE 0x0029
#define WM_CONTROL 0x0030
#define WM_SETWINDOWPARAMS 0x0026
#define WM_QUERYWINDOWPARAMS 0x0027
#define WM_QUIT 0x002a
#define WM_APPTERMINATENOTIFY 0x002e
#define WM_PAINT 0x0023
#define WM_CHAR 0x007a
#define WM_MOUSEMOVE 0x0070
#define WM_BUTTON1DOWN 0x0071
#define WM_BUTTON1UP 0x0072
#define WM_BUTTON2DOWN 0x0074
#define WM_BUTTON2UP 0x0075
#define WM_BUTTON3DOWN 0x0077
#define WM_BUTTON3UP 0x0078
#define WM_BUTTON1CLICK 0x0413
#define WM_QUERYDLGCODE 0x003a
#define WM_INITDLG 0x003b
#define WM_MATCHMNEMONIC 0x0040
#define WM_USER 0x1000

/* Results of WM_HITTEST. */
#define HT_NORMAL 0
#define HT_TRANSPARENT (-1)

/* Results of WM_QUERYDLGCODE: what kind of dialog item a window is. */
#define DLGC_ENTRYFIELD 0x0001
#define DLGC_BUTTON 0x0002
#define DLGC_RADIOBUTTON 0x0004
#define DLGC_STATIC 0x0008
#define DLGC_PUSHBUTTON 0x0020

/* System commands in mp1 of WM_SYSCOMMAND. */
#define SC_CLOSE 0x8004

/* Command sources in mp2 of WM_COMMAND. */
#define CMDSRC_PUSHBUTTON 1
#define CMDSRC_MENU 2
#define CMDSRC_ACCELERATOR 3
#define CMDSRC_OTHER 0

/* Key flags in the low word of mp1 of WM_CHAR. */
#define KC_NONE 0x0000
#define KC_CHAR 0x0001
#define KC_VIRTUALKEY 0x0002
#define KC_SCANCODE 0x0004
#define KC_SHIFT 0x0008
#define KC_CTRL 0x0010
#define KC_ALT 0x0020
#define KC_KEYUP 0x0040

/* Virtual keys in the high word of mp2 of WM_CHAR. */
#define VK_BACKSPACE 0x05
#define VK_TAB 0x06
#define VK_BACKTAB 0x07
#define VK_NEWLINE 0x08
#define VK_ESC 0x0f
#define VK_SPACE 0x10
#define VK_PAGEUP 0x11
#define VK_PAGEDOWN 0x12
#define VK_HOME 0x14
#define VK_END 0x13
#define VK_LEFT 0x15
#define VK_UP 0x16
#define VK_RIGHT 0x17
#define VK_DOWN 0x18
#define VK_INSERT 0x1a
#define VK_DELETE 0x1b
#define VK_ENTER 0x1e
#define VK_F1 0x20
#define VK_F2 0x21
#define VK_F3 0x22
#define VK_F4 0x23
#define VK_F5 0x24
#define VK_F6 0x25
#define VK_F7 0x26
#define VK_F8 0x27
#define VK_F9 0x28
#define VK_F10 0x29
#define VK_F11 0x2a
#define VK_F12 0x2b

/* The alarm. */
#define WA_WARNING 0
#define WA_NOTE 1
#define WA_ERROR 2

/* One message as a queue holds it. */
typedef struct _POINTL {
  LONG x;
  LONG y;
} POINTL;
typedef POINTL *PPOINTL;

typedef struct _QMSG {
  HWND hwnd;
  ULONG msg;
  MPARAM mp1;
  MPARAM mp2;
  ULONG time;
  POINTL ptl;
  ULONG reserved;
} QMSG;
typedef QMSG *PQMSG;

/* Position and size of a window, also the initial place of a started program. */
typedef struct _SWP {
  ULONG fl;
  LONG cy;
  LONG cx;
  LONG y;
  LONG x;
  HWND hwndInsertBehind;
  HWND hwnd;
  ULONG ulReserved1;
  ULONG ulReserved2;
} SWP;
typedef SWP *PSWP;

HAB APIENTRY WinInitialize(ULONG flOptions);
BOOL APIENTRY WinTerminate(HAB hab);
HMQ APIENTRY WinCreateMsgQueue(HAB hab, LONG cmsg);
BOOL APIENTRY WinDestroyMsgQueue(HMQ hmq);
HAB APIENTRY WinQueryAnchorBlock(HWND hwnd);

BOOL APIENTRY WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst,
                        ULONG msgFilterLast);
MRESULT APIENTRY WinDispatchMsg(HAB hab, PQMSG pqmsg);
BOOL APIENTRY WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT APIENTRY WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL APIENTRY WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle,
                               ULONG cbWindowData);
/* Positions in cells: x from the parent's left edge, y from its bottom edge
   (for a top-level window: the desktop's, above the window list's line). */
HWND APIENTRY WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x,
                              LONG y, LONG cx, LONG cy, HWND hwndOwner, HWND hwndInsertBehind,
                              ULONG id, PVOID pCtlData, PVOID pPresParams);
BOOL APIENTRY WinDestroyWindow(HWND hwnd);
BOOL APIENTRY WinIsWindow(HAB hab, HWND hwnd);

/* The window word QWL_USER holds a pointer; the ULONG forms read and write
   its low 32 bits, the pointer forms all of it. */
ULONG APIENTRY WinQueryWindowULong(HWND hwnd, LONG index);
BOOL APIENTRY WinSetWindowULong(HWND hwnd, LONG index, ULONG ul);
PVOID APIENTRY WinQueryWindowPtr(HWND hwnd, LONG index);
BOOL APIENTRY WinSetWindowPtr(HWND hwnd, LONG index, PVOID p);
BOOL APIENTRY WinQueryWindowProcess(HWND hwnd, PPID ppid, PTID ptid);
LONG APIENTRY WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCHAR pchBuffer);
BOOL APIENTRY WinSetWindowText(HWND hwnd, PCSZ pszText);
HWND APIENTRY WinQueryFocus(HWND hwndDesktop);
BOOL APIENTRY WinSetFocus(HWND hwndDesktop, HWND hwndSetFocus);
BOOL APIENTRY WinAlarm(HWND hwndDesktop, ULONG rgfType);

#endif
