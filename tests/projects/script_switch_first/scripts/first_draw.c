// The next game is the one packed beside this one (second.dat).
if (frame == 3) LoadGame("second");
