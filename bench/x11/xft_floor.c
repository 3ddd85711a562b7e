/* The floor of a program that draws its text as quintrel does: the floor's
 * plain Xlib window, but its line of text in an antialiased font through
 * Xft, opened from a pattern that names the font's file and size (as a
 * program that remembers its font from an earlier start opens it, without
 * reading fontconfig's configuration). It shows what the X, font and
 * rendering libraries cost before any code of a program's own.
 *   xft_floor FONT-FILE */
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: xft_floor FONT-FILE\n");
    return 2;
  }
  Display *display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "xft_floor: cannot open the display\n");
    return 1;
  }
  int screen = DefaultScreen(display);
  Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 300, 60, 0,
                                      BlackPixel(display, screen), WhitePixel(display, screen));
  XStoreName(display, window, "xft floor");
  XClassHint hint = {"xft_floor", "XftFloor"};
  XSetClassHint(display, window, &hint);
  Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &deleteWindow, 1);
  XSelectInput(display, window, ExposureMask);
  FcPattern *pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FILE, (const FcChar8 *)argv[1]);
  FcPatternAddInteger(pattern, FC_INDEX, 0);
  FcPatternAddDouble(pattern, FC_PIXEL_SIZE, 12.0);
  FcPatternAddBool(pattern, FC_ANTIALIAS, FcTrue);
  XftFont *font = XftFontOpenPattern(display, pattern);
  if (font == NULL) {
    fprintf(stderr, "xft_floor: cannot open %s\n", argv[1]);
    return 1;
  }
  Visual *visual = DefaultVisual(display, screen);
  Colormap colormap = DefaultColormap(display, screen);
  XftDraw *draw = XftDrawCreate(display, window, visual, colormap);
  XftColor black;
  XftColorAllocName(display, visual, colormap, "black", &black);
  XMapWindow(display, window);
  const char *text = "Hello from the floor";
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == Expose && event.xexpose.count == 0) {
      XftDrawStringUtf8(draw, &black, font, 10, 30, (const FcChar8 *)text, (int)strlen(text));
      XFlush(display);
    } else if (event.type == ClientMessage && (Atom)event.xclient.data.l[0] == deleteWindow) {
      break;
    }
  }
  XCloseDisplay(display);
  return 0;
}
