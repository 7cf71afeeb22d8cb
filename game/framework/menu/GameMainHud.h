#pragma once
// What the stage HUD shows of the player, read from the player side once a frame.
struct HudPlayerStatus;
class A_ObjCtrl_Player;

// The player's lives, HP, SP, coins, stats and states into out; false (out untouched) without a player.
bool ReadHudPlayerStatus(A_ObjCtrl_Player* players, HudPlayerStatus* out);
