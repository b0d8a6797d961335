#pragma once
// A bundle's Info.plist for the tests and the fuzz seeds.

// As the build writes it, with every kind of value a bundle's list holds around the strings.
inline constexpr char kInfoPlist[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>CFBundleDevelopmentRegion</key>
	<string>en</string>
	<!-- the build's version <not a tag> -->
	<key>CFBundleVersion</key>
	<string>42</string>
	<key>LSRequiresIPhoneOS</key>
	<true/>
	<key>UIRequiredDeviceCapabilities</key>
	<array>
		<string>arm64</string>
		<dict><key>CFBundleShortVersionString</key><string>nested</string></dict>
	</array>
	<key>UIApplicationSceneManifest</key>
	<dict>
		<key>UILaunchStoryboardName</key>
		<string>nested</string>
	</dict>
	<key>CFBundleShortVersionString</key>
	<string>1.2.3</string>
	<key>Escaped</key>
	<string>a &lt;b&gt; &amp; &quot;c&quot; &#233;&#x263A;</string>
	<key>Section</key>
	<string><![CDATA[<raw> & text]]></string>
	<key>Empty</key>
	<string/>
	<key>UIStatusBarHidden</key>
	<integer>1</integer>
	<key>CFBundleVersion</key>
	<string>43</string>
</dict>
</plist>
)";
