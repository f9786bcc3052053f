/*
 * Loads progress before the engine starts, then returns the engine's exit code.
 */
#include "Engine/App/App.h"
#include "Flow/GameController.h"

int main(int argc, char** argv) {
    GameController::LoadProgressBeforeFirstScene();
    return Engine::App::Main(argc, argv);
}
