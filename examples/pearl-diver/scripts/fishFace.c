// A fish on its patrol path faces the way the path takes it.
if (x > xprevious && animindex == 1) ChangeAnimation("Event Actor", "right", NO_CHANGE);
if (x < xprevious && animindex == 0) ChangeAnimation("Event Actor", "left", NO_CHANGE);
