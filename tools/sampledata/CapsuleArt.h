#pragma once
// The capsules: a pod on a pedestal (the back), its glass door (the front, which slides up as the capsule
// opens) and, at its right, the switch the player works: a button with an up arrow over a plate that says
// what opening takes (a key, or for a picture capsule the friends to rescue first).
//
// The stage draws the three pictures about the capsule's cell: the back's bottom edge on the cell's floor,
// 80 pixels left and 48 right of the cell's middle; the front 64 pixels wide from 48 left of the middle,
// its top 54 pixels below the back's; the switch from 16 to 48 right of the middle, its bottom on the floor.
// The treasure waits at the middle of the back's lower half, behind the glass.
#include <cstdint>

#include "Pictures.h"

// The pod in the colour.
DrawFrame CapsuleBack(uint32_t argb);
// Closed (cell 0), then the opening (cells 1 to 4), the door higher each cell until it is gone.
void DrawCapsuleFront(Canvas& c, const std::string& name, uint32_t frame);
// A normal capsule's switch: one key opens it.
void DrawKeySwitch(Canvas& c, const std::string& name, uint32_t frame);
// A picture capsule's switch, one animation per picture: the count of rescued friends that opens it.
void DrawFriendSwitch(Canvas& c, const std::string& name, uint32_t frame);
// A whole closed capsule as the stage shows it, the back's top left at (x, y).
void DrawCapsuleFigure(Canvas& c, int x, int y);
