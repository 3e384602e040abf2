// The engine's image loader (shell until the image loader lands).
#include "image_loader.h"

CImageLoader::~CImageLoader() {}

bool CImageLoader::LoadImage(const std::string& name, CImage* image) {
    (void)name;
    (void)image;
    return false;
}

bool CImageLoader::InitDLL(CDllHandle* dll) {
    (void)dll;
    return false;
}

void CImageLoader::OnEnumerated() {}
