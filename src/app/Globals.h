#pragma once

class CXFileManager;
class CSoundManager;
class CXUtilForHW;

// The three objects that live for the whole run. GameApplication creates them at launch and
// deletes them (and sets them back to null) when it is destroyed.
extern CXFileManager* gpFileManager;
extern CSoundManager* gpSoundManager;
extern CXUtilForHW* gpUtilForHW;
