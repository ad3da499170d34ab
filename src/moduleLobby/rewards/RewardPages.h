#pragma once
// The reward pages of the lobby: the sign-in pop-ups, the task scene, the
// free-coin hub and the login-reward, relief and must-do pop-ups.
void registerRewardPages();
