// The sea as drawn is kept: every frame starts again from it.
savecanvas();
