/*
 * Defines the three shared pointers, null until GameApplication's launch fills them.
 */
#include "app/Globals.h"

CXFileManager* gpFileManager = nullptr;
CSoundManager* gpSoundManager = nullptr;
CXUtilForHW* gpUtilForHW = nullptr;
