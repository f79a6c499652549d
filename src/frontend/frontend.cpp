// The SDL2 front end lives here.
