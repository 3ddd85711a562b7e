/* The smallest ncurses program that does what the launcher's dialog does at
 * its simplest: a framed box with a title, a label and an input line that
 * echoes typed keys; Escape clears the line (after the same 25 ms escape
 * delay as the launcher). The benchmark's yardstick for start-up, memory
 * and key echo. */
#include <curses.h>
#include <locale.h>
#include <string.h>

int main(void) {
  setlocale(LC_ALL, "");
  set_escdelay(25);
  initscr();
  cbreak();
  noecho();
  int rows = 8, cols = 44;
  WINDOW *win = newwin(rows, cols, (LINES - rows) / 2, (COLS - cols) / 2);
  keypad(win, TRUE);
  box(win, 0, 0);
  mvwaddstr(win, 0, (cols - 10) / 2, " BASELINE ");
  mvwaddstr(win, 2, 2, "Program");
  char text[41] = "";
  int len = 0;
  for (;;) {
    mvwhline(win, 3, 2, ' ' | A_REVERSE, 40);
    mvwaddstr(win, 3, 2, "");
    wattron(win, A_REVERSE);
    waddstr(win, text);
    wattroff(win, A_REVERSE);
    wrefresh(win);
    int key = wgetch(win);
    if (key == ERR) break;
    if (key == 27) {
      len = 0;
    } else if ((key == KEY_BACKSPACE || key == 127) && len > 0) {
      len--;
    } else if (key >= 32 && key < 127 && len < 40) {
      text[len++] = (char)key;
    }
    text[len] = '\0';
  }
  endwin();
  return 0;
}
