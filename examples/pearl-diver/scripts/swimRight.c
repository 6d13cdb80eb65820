// Held arrow key: thrust right, up to a top speed; the keys take over from a click.
if (!diveOver) {
    xvelocity = limit(xvelocity + 0.5, -4.5, 4.5);
    steering = 0;
}
