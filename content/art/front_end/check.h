// The front end's check sheet (check.cpp), added with its pictures.
#pragma once

struct ContentRegistry;

// Adds the "frontend-check" preview: the front-end pictures put together the
// way the screens show them.
void AddFrontEndCheck(ContentRegistry* registry);
