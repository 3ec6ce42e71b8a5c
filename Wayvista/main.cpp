#include "Wayvista/app/Application.h"

int main(int argc, char** argv) {
    return wayvista::runApplication(argc, argv);
}
