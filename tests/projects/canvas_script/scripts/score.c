// Shown with the digits of the actor's starting text: 42 becomes "042".
textNumber = 42;
