/*
 * Defines the table of blast sheet pointers, all null at first.
 */
#include "battle/blast_sheets.h"

uint16_t* BlastSheets[kBlastSheetCount] = {};
