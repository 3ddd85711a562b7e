/* Environment Variables list: the splitter that hands out the items of the
   comma-separated text one at a time, and the builder of the environment
   block that the start services take. */
#ifndef ENVLIST_H
#define ENVLIST_H

#include <os2.h>

/* Bytes of an environment block: NUL-terminated strings ended by an empty
   string. A text of 500 characters fills at most 501 of them. */
#define CCH_ENVBLOCK 600

PSZ NextEnvironmentItem(PSZ pszText, PSZ pszDelimiters);
PBYTE BuildEnvironmentBlock(PSZ pszText, CHAR achBlock[CCH_ENVBLOCK]);

#endif
