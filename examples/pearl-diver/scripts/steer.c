// A click in the sea: the submarine swims to that point.
if (!diveOver) {
    steering = 1;
    targetX = view.x + xmouse;
    targetY = view.y + ymouse;
}
