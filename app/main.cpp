// zyclient: the Zy engine's stand-alone desktop client.
#include "app/client_main.hpp"

int main() { return zy::RunClient(); }
