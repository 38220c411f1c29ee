#pragma once

namespace content {

class CompileContext;

// Compiles every content/sheets/NAME.json into the frame sheet NAME.anf and its textures
// NAME00.png, NAME01.png, ...: figure frames painted from poses of a figure kind
// (content/figures), drawing frames from vector shapes, packed onto pages of at most
// 2048 × 2048. Registers each sheet's frame names for the later stages.
void CompileSheets(CompileContext& context);

}  // namespace content
