/* Environment Variables list. The text is split in place: a NUL is written
   over the comma or the closing quote that ends each item, and every run of
   double quotes inside an item is reduced to one. The splitter keeps its
   place between calls, so only one text can be split at a time. */
#include "envlist.h"

#include <os2.h>
#include <string.h>

/* Where the next item begins, or NULL when the text is used up. */
static PSZ pszNextItem = NULL;
/* Set while a quoted item is being scanned. */
static BOOL fQuoted = FALSE;

/* Each run of two or more double quotes in the item becomes one. */
static VOID ReduceDoubledQuotes(PSZ pszItem) {
  PSZ psz = pszItem;

  while ((psz = strstr(psz, "\"\"")) != NULL) {
    memmove(psz, psz + 1, strlen(psz + 1) + 1);
  }
}

/* Scans a quoted item up to its closing quote, which a NUL replaces. A pair
   of double quotes does not close the item. The character behind the closing
   quote is skipped, unless it is the text's NUL. */
static VOID ScanQuotedItem(PSZ pszItem) {
  PSZ psz = pszItem;

  fQuoted = TRUE;
  for (;;) {
    if (*psz == '\0') {
      pszNextItem = NULL;
      break;
    }
    if (*psz == '"' && psz[1] == '"') {
      psz += 2;
      continue;
    }
    if (*psz == '"') {
      *psz = '\0';
      if (psz[1] == '\0') {
        pszNextItem = NULL;
      } else {
        pszNextItem = psz + 2;
      }
      break;
    }
    psz++;
  }
  fQuoted = FALSE;
}

/* Scans an unquoted item up to the first delimiter, which a NUL replaces. */
static VOID ScanUnquotedItem(PSZ pszItem, PSZ pszDelimiters) {
  PSZ psz = pszItem + strcspn(pszItem, pszDelimiters);

  if (*psz == '\0') {
    pszNextItem = NULL;
    return;
  }
  *psz = '\0';
  pszNextItem = psz + 1;
}

/* Returns the next item of the text, or NULL when none is left. A text
   starts a new split; NULL goes on with the text given last. */
PSZ NextEnvironmentItem(PSZ pszText, PSZ pszDelimiters) {
  PSZ pszItem;

  if (pszText != NULL) {
    pszNextItem = pszText;
    fQuoted = FALSE;
  }
  if (pszNextItem == NULL || *pszNextItem == '\0') {
    pszNextItem = NULL;
    return NULL;
  }

  pszItem = pszNextItem;
  if (pszItem[0] == '"' && pszItem[1] != '"') {
    pszItem++;
    ScanQuotedItem(pszItem);
  } else {
    ScanUnquotedItem(pszItem, pszDelimiters);
  }
  ReduceDoubledQuotes(pszItem);
  return pszItem;
}

/* Copies the items of the text into the block, each with its NUL, and zeros
   behind them. Returns the block, or NULL with the block untouched when the
   text is NULL or empty. An item that would not fit in front of the block's
   final NUL ends the copying, so the block always ends in an empty string. */
PBYTE BuildEnvironmentBlock(PSZ pszText, CHAR achBlock[CCH_ENVBLOCK]) {
  static CHAR szDelimiters[] = ",";
  PSZ pszItem;
  ULONG ulUsed;
  ULONG cbItem;
  BOOL fFull;

  if (pszText == NULL || pszText[0] == '\0') {
    return NULL;
  }

  memset(achBlock, 0, CCH_ENVBLOCK);
  ulUsed = 0;
  fFull = FALSE;
  pszItem = NextEnvironmentItem(pszText, szDelimiters);
  while (pszItem != NULL) {
    cbItem = strlen(pszItem) + 1;
    if (cbItem > CCH_ENVBLOCK - 1 - ulUsed) {
      fFull = TRUE;
    }
    if (!fFull) {
      memcpy(achBlock + ulUsed, pszItem, cbItem);
      ulUsed += cbItem;
    }
    pszItem = NextEnvironmentItem(NULL, szDelimiters);
  }
  return (PBYTE)achBlock;
}
