#pragma once

class NewCollectionViewCell;

// The news screen's scene and its card. Registered once.
void registerNewsInterfaceFiles();
// A news card as the interface file lays it out: its lines and separator connected, styled.
NewCollectionViewCell *makeNewsCard();
// The news page for "News" tabs, with the template dispatch.
void registerNewsPages();
