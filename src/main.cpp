// The Brevan program. Windows come with the forms runtime and its Qt backend.
int main() { return 0; }
