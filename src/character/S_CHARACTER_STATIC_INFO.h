#pragma once

class CXObjTypeInMap;
class CXPattern;
class CXPatternMgr;

// A character's fixed set-up, filled once by InitCharacter and read by re-spawns and the rules.
struct S_CHARACTER_STATIC_INFO {
    int objectIndex = 0;  // its placement in the map's object list
    int kindIndex = 0;    // its place in the world's array of its kind
    int toughness = 0;    // what the damage rules measure a hit against
    const CXObjTypeInMap* objType = nullptr;
    const CXPatternMgr* patternMgr = nullptr;
    float startX = 0;  // the placement point
    float startY = 0;
    const CXPattern* startPattern = nullptr;
    int startDirection = 1;  // +1 right, -1 left
};
