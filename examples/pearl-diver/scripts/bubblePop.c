// A bubble bursts before it reaches the panel at the top of the screen.
if (yscreen < 118) DestroyActor("Event Actor");
