// A bubble rises towards the surface, wobbling a little to one side.
MoveTo("Event Actor", x + rand(24) - 12, -80, 1.2 + rand(0.8));
