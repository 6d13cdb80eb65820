// The submarine hits a rock: a dull bump, not more often than twice a second.
if (frame - lastBumpFrame > 15) {
    lastBumpFrame = frame;
    PlaySound("sounds\\bump.wav", 0.55, 1);
}
