#pragma once
// The layout globals, fixed once when launching has finished (AppDelegate).
//
// GAME_DEFAULT_W / GAME_DEFAULT_H: the design size (960 x 640 before launch).
// GAME_SCALE_X / GAME_SCALE_Y: design width / 960 and design height / 640 (0 before launch).
// GAME_DESTINY_X / GAME_DESTINY_Y: frame pixels per design unit (0 before launch).
// They never change after launch.

extern float GAME_DEFAULT_W;
extern float GAME_DEFAULT_H;
extern float GAME_SCALE_X;
extern float GAME_SCALE_Y;
extern float GAME_DESTINY_X;
extern float GAME_DESTINY_Y;

// The design base every layout is authored for.
inline constexpr float GAME_BASE_W = 960.0f;
inline constexpr float GAME_BASE_H = 640.0f;
