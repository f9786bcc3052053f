#include "Engine/App/App.h"

int main(int argc, char** argv) { return Engine::App::Main(argc, argv); }
