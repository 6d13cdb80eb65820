// Bounces off the floor, losing a tenth of the speed, and keeps the score in range.
yvelocity = -yvelocity * 0.9;
ball.x = board.x + maxBalls;
score = clampScore(score + 1);
