<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" sourcelanguage="en">
<context>
    <name>wayvista::AboutBox</name>
    <message>
        <source>Licence: proprietary. All rights reserved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Sources and Credits…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::AppCommands</name>
    <message>
        <source>Show &amp;Globe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show &amp;List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Night Lights</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Blue Marble</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for &amp;Updates…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Settings…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quit %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show &amp;Everything</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show &amp;Cruises</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Places</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Bucket List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ba&amp;dges</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Year in Review</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S&amp;hare Your Globe…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Find Places in My Photos…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;I&apos;m Here…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New Cruise…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finding &amp;Places in Your Photos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Data Sources and Credits</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::StoreOwnership</name>
    <message>
        <source>%1 is already running with these records.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only one copy can use them at a time. Switch to its window, or quit it and start %1 again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::Updater</name>
    <message>
        <source>Check for Updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn’t check for updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No update information was found at the update address.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check your internet connection and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> %1 also checks on its own about once a day.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This app</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This copy was installed for you without an update feed: no feed address and key were given. To add them, install it again with “scripts/install-for-user --feed-url https://… --public-key …” (or with WAYVISTA_UPDATE_FEED_URL and WAYVISTA_UPDATE_PUBLIC_KEY set); it then checks for updates about once a day.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To get updates, install %1 from your distribution’s packages, or install it for yourself with “scripts/install-for-user” from its source folder, giving an update feed address and key: that copy checks for updates about once a day.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update it with your software centre or Ǐlatpak update”.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update it with your package manager or software centre. A copy installed from source is updated by installing the new version the same way.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::moreApps</name>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
