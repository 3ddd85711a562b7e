/* The floor of the X11 benchmark: the least a program can do to show
 * something: a plain Xlib window, mapped, with one line of text in the
 * server's core font drawn at each Expose, then idle in XNextEvent. Ends
 * on the desktop's close button or when killed.
 *   floor */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <string.h>

int main(void) {
  Display *display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "floor: cannot open the display\n");
    return 1;
  }
  int screen = DefaultScreen(display);
  Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 300, 60, 0,
                                      BlackPixel(display, screen), WhitePixel(display, screen));
  XStoreName(display, window, "floor");
  XClassHint hint = {"floor", "Floor"};
  XSetClassHint(display, window, &hint);
  Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &deleteWindow, 1);
  XSelectInput(display, window, ExposureMask);
  GC gc = XCreateGC(display, window, 0, NULL);
  XSetForeground(display, gc, BlackPixel(display, screen));
  XFontStruct *font = XLoadQueryFont(display, "fixed");
  if (font) XSetFont(display, gc, font->fid);
  XMapWindow(display, window);
  const char *text = "Hello from the floor";
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == Expose && event.xexpose.count == 0) {
      XDrawString(display, window, gc, 10, 30, text, (int)strlen(text));
      XFlush(display);
    } else if (event.type == ClientMessage && (Atom)event.xclient.data.l[0] == deleteWindow) {
      break;
    }
  }
  XCloseDisplay(display);
  return 0;
}
