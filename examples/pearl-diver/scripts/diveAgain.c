// After a dive, space starts a new one: the game is loaded again, and only the best score stays.
if (diveOver) LoadGame("pearl-diver");
