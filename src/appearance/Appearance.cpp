// Placeholder until the palette lands.
