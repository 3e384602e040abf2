// The program entry (shell until the engine host lands).
int main() { return 0; }
